// One chunk of an authenticated container: the plain data compressed by the level's method as
// an unencrypted block of the block codec, and that block sealed at the chunk's place. An empty
// chunk (only in a container of an empty file) seals no block at all.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/codec_buffer.h"
#include "sealed/secret_key.h"

namespace vm {

// Makes the record of chunk `index` in `record`. False when the compression fails.
bool EncodeSealedChunk(const sealed::SecretKey& payloadKey, uint8_t level, uint64_t index,
                       bool last, const uint8_t* plain, int32_t size, std::vector<uint8_t>* record);

enum class SealedChunkResult {
  kDecoded,
  kNotAuthentic,  // the seal does not open: changed, moved, cut off or from elsewhere
  kUndecodable,   // authentic, but its block does not decode
};

// Opens the sealed bytes of chunk `index` (the record after its length field, opened in place)
// and decodes the block inside into `plain`.
SealedChunkResult DecodeSealedChunk(const sealed::SecretKey& payloadKey, uint64_t index, bool last,
                                    std::vector<uint8_t>* sealed, MallocBuffer* plain,
                                    int32_t* plainSize);

}  // namespace vm
