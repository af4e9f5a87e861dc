// THash_MD4: MD4 (RFC 1320), and the message framing shared with THash_RipeMD128.
#pragma once

#include <cstdint>

#include "cipher/hash.h"

namespace vm {

class THash_MD4 : public THash {
 public:
  static constexpr const char* kClassName = "THash_MD4";
  static constexpr int32_t kDigestKeySize = 16;

  // A new object is ready for Calc (Init has run).
  explicit THash_MD4(TProtection* protection = nullptr);
  // Overwrites the digest and the partial block with zeros.
  ~THash_MD4() override;

  const char* ClassName() const override { return kClassName; }
  void Init() override;
  void Calc(const void* data, int32_t size) override;
  // Pads the message (0x80, zeros, the length in bits as a 64-bit little-endian number of
  // which only the low 32 bits are counted) and hashes the last block; then clears the
  // partial block.
  void Done() override;
  uint8_t* DigestKey() override { return reinterpret_cast<uint8_t*>(FDigest); }
  int32_t DigestKeySize() const override { return kDigestKeySize; }

 protected:
  // The compression step over one 64-byte block.
  virtual void HashBlock(const uint8_t* block);

  // Bytes hashed so far, modulo 2^32.
  uint32_t FCount = 0;
  uint8_t FBuffer[64] = {};
  // The chaining words; stored little-endian, they are the digest bytes.
  uint32_t FDigest[4] = {};
};

}  // namespace vm
