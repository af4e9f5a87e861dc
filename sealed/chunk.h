// Sealing of one chunk: XChaCha20-Poly1305 under the container's payload key, with a nonce
// made of the chunk's index and a flag for the last chunk. A chunk therefore opens only at its
// own place in its own container, and only the real last chunk opens as the last one: chunks
// moved, dropped, repeated, cut off or taken from another container all fail to open. Every
// chunk is sealed and opened on its own, so chunks can be worked on in parallel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sealed/layout.h"
#include "sealed/secret_key.h"

namespace vm::sealed {

// Writes the record of chunk `index` (length field, cipher text, tag) into `record`, which
// holds RecordSize(size) bytes. `plain` may be `record + kRecordLengthSize` (sealed in place);
// otherwise the two do not overlap. `size` is at most kMaxChunkPlainSize.
void SealChunk(const SecretKey& payloadKey, uint64_t index, bool last, const uint8_t* plain,
               std::size_t size, uint8_t* record);

// The sealed size a record's 4-byte length field gives, or nothing when it lies outside
// kTagSize..kMaxSealedSize.
std::optional<uint32_t> SealedSizeOf(const uint8_t* lengthField);

// Opens the `sealedSize` bytes after a record's length field into `plain` (sealedSize - kTagSize
// bytes; may be `sealed` itself). The tag is checked before anything is decrypted: on false
// `plain` holds no decrypted byte.
bool OpenChunk(const SecretKey& payloadKey, uint64_t index, bool last, const uint8_t* sealed,
               std::size_t sealedSize, uint8_t* plain);

}  // namespace vm::sealed
