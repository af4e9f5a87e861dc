// Layout of the authenticated container: the header fields, the chunk records and the bounds a
// reader holds a header to before it spends any work on it. All integers are little-endian
// unless said otherwise. docs/container-format-2.md describes the format as a whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vm::sealed {

inline constexpr uint8_t kMagic[8] = {0x89, 'V', 'M', 'A', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr uint16_t kVersion = 2;
inline constexpr uint8_t kAeadXChaCha20Poly1305 = 1;
inline constexpr uint8_t kKdfArgon2id13 = 1;

// Header: 104 bytes.
inline constexpr std::size_t kHeaderSize = 104;
inline constexpr std::size_t kVersionOffset = 8;
inline constexpr std::size_t kAeadOffset = 10;
inline constexpr std::size_t kKdfOffset = 11;
inline constexpr std::size_t kLevelOffset = 12;
inline constexpr std::size_t kReservedOffset = 13;  // 3 bytes, zero
inline constexpr std::size_t kPassesOffset = 16;
inline constexpr std::size_t kMemoryOffset = 20;  // KiB
inline constexpr std::size_t kSaltOffset = 24;
inline constexpr std::size_t kSaltSize = 16;
inline constexpr std::size_t kFileValueOffset = 40;
inline constexpr std::size_t kFileValueSize = 32;
inline constexpr std::size_t kHeaderTagOffset = 72;
inline constexpr std::size_t kHeaderTagSize = 32;

using Salt = std::array<uint8_t, kSaltSize>;
using FileValue = std::array<uint8_t, kFileValueSize>;

// Argon2id cost: passes over the memory, and the memory in KiB (one lane).
struct KdfParams {
  uint32_t passes;
  uint32_t memoryKiB;
  bool operator==(const KdfParams&) const = default;
};

// What the writer uses: about a second and 256 MiB on a desktop.
inline constexpr KdfParams kDefaultKdf{4, 256 * 1024};
// What a reader accepts. A header outside these bounds is refused before any key is derived.
inline constexpr uint32_t kMinPasses = 1;
inline constexpr uint32_t kMaxPasses = 10;
inline constexpr uint32_t kMinMemoryKiB = 8;
inline constexpr uint32_t kMaxMemoryKiB = 1024 * 1024;  // 1 GiB

// Chunk record: a 4-byte length, then that many bytes of cipher text and its 16-byte tag.
inline constexpr std::size_t kRecordLengthSize = 4;
inline constexpr std::size_t kTagSize = 16;
// Bound on a record's length: room for the largest compressed chunk with plenty to spare.
inline constexpr uint32_t kMaxSealedSize = 2 * 1024 * 1024;
inline constexpr std::size_t kMaxChunkPlainSize = kMaxSealedSize - kTagSize;

inline constexpr std::size_t RecordSize(std::size_t plainSize) {
  return kRecordLengthSize + plainSize + kTagSize;
}

}  // namespace vm::sealed
