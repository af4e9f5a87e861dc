#include "sealed/header.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "sealed/sodium_ready.h"

namespace vm::sealed {
namespace {

void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::atomic<uint32_t> maxPasses{kMaxPasses};
std::atomic<uint32_t> maxMemoryKiB{kMaxMemoryKiB};

void ComputeTag(const HeaderBytes& bytes, const SecretKey& headerKey, uint8_t* tag) {
  EnsureSodium();
  crypto_generichash(tag, kHeaderTagSize, bytes.data(), kHeaderTagOffset, headerKey.data(),
                     SecretKey::kSize);
}

}  // namespace

bool HasSealedMagic(const uint8_t* bytes, std::size_t size) {
  return size >= sizeof(kMagic) && std::memcmp(bytes, kMagic, sizeof(kMagic)) == 0;
}

std::optional<HeaderFields> ParseHeader(const HeaderBytes& bytes) {
  const uint8_t* b = bytes.data();
  if (!HasSealedMagic(b, bytes.size())) return std::nullopt;
  if (GetU16(b + kVersionOffset) != kVersion || b[kAeadOffset] != kAeadXChaCha20Poly1305 ||
      b[kKdfOffset] != kKdfArgon2id13 || b[kLevelOffset] > 9) {
    return std::nullopt;
  }
  for (std::size_t i = kReservedOffset; i < kPassesOffset; ++i) {
    if (b[i] != 0) return std::nullopt;
  }
  HeaderFields fields;
  fields.level = b[kLevelOffset];
  fields.kdf = {GetU32(b + kPassesOffset), GetU32(b + kMemoryOffset)};
  if (fields.kdf.passes < kMinPasses || fields.kdf.passes > maxPasses ||
      fields.kdf.memoryKiB < kMinMemoryKiB || fields.kdf.memoryKiB > maxMemoryKiB) {
    return std::nullopt;
  }
  std::memcpy(fields.salt.data(), b + kSaltOffset, kSaltSize);
  std::memcpy(fields.fileValue.data(), b + kFileValueOffset, kFileValueSize);
  return fields;
}

void LimitReadingCost(KdfParams highest) {
  maxPasses = std::min(highest.passes, kMaxPasses);
  maxMemoryKiB = std::min(highest.memoryKiB, kMaxMemoryKiB);
}

HeaderBytes WriteHeader(const HeaderFields& fields, const SecretKey& headerKey) {
  HeaderBytes bytes{};
  uint8_t* b = bytes.data();
  std::memcpy(b, kMagic, sizeof(kMagic));
  PutU16(b + kVersionOffset, kVersion);
  b[kAeadOffset] = kAeadXChaCha20Poly1305;
  b[kKdfOffset] = kKdfArgon2id13;
  b[kLevelOffset] = fields.level;
  PutU32(b + kPassesOffset, fields.kdf.passes);
  PutU32(b + kMemoryOffset, fields.kdf.memoryKiB);
  std::memcpy(b + kSaltOffset, fields.salt.data(), kSaltSize);
  std::memcpy(b + kFileValueOffset, fields.fileValue.data(), kFileValueSize);
  ComputeTag(bytes, headerKey, b + kHeaderTagOffset);
  return bytes;
}

bool HeaderTagMatches(const HeaderBytes& bytes, const SecretKey& headerKey) {
  uint8_t tag[kHeaderTagSize];
  ComputeTag(bytes, headerKey, tag);
  return sodium_memcmp(tag, bytes.data() + kHeaderTagOffset, kHeaderTagSize) == 0;
}

}  // namespace vm::sealed
