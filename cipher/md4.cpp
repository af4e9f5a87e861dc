#include "cipher/md4.h"

#include <bit>
#include <cstring>

#include "base/secret_memory.h"
#include "cipher/bytes.h"

namespace vm {

// The partial block and the digest hold password bytes and key bytes.
THash_MD4::THash_MD4(TProtection* protection) : THash(protection) {
  SecretMemory::Protect(FBuffer, sizeof FBuffer);
  SecretMemory::Protect(FDigest, sizeof FDigest);
  THash_MD4::Init();
}

THash_MD4::~THash_MD4() {
  SecureFill(FDigest, 0, sizeof FDigest);
  SecureFill(FBuffer, 0, sizeof FBuffer);
  SecretMemory::Release(FDigest, sizeof FDigest);
  SecretMemory::Release(FBuffer, sizeof FBuffer);
}

void THash_MD4::Init() {
  FDigest[0] = 0x67452301;
  FDigest[1] = 0xEFCDAB89;
  FDigest[2] = 0x98BADCFE;
  FDigest[3] = 0x10325476;
  FCount = 0;
  SecureFill(FBuffer, 0, sizeof FBuffer);
}

void THash_MD4::Calc(const void* data, int32_t size) {
  if (size <= 0) return;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint32_t n = static_cast<uint32_t>(size);
  uint32_t used = FCount % 64;
  FCount += n;
  if (used > 0) {
    uint32_t take = 64 - used < n ? 64 - used : n;
    std::memcpy(FBuffer + used, p, take);
    p += take;
    n -= take;
    if (used + take < 64) return;
    HashBlock(FBuffer);
  }
  for (; n >= 64; n -= 64, p += 64) HashBlock(p);
  if (n > 0) std::memcpy(FBuffer, p, n);
}

void THash_MD4::Done() {
  uint32_t used = FCount % 64;
  FBuffer[used++] = 0x80;
  if (used > 56) {
    std::memset(FBuffer + used, 0, 64 - used);
    HashBlock(FBuffer);
    used = 0;
  }
  std::memset(FBuffer + used, 0, 56 - used);
  Store32LE(FBuffer + 56, FCount * 8);
  Store32LE(FBuffer + 60, 0);
  HashBlock(FBuffer);
  SecureFill(FBuffer, 0, sizeof FBuffer);
}

void THash_MD4::HashBlock(const uint8_t* block) {
  // Message word order and shifts of the three rounds.
  static constexpr uint8_t kOrder[48] = {
      0, 1, 2, 3,  4, 5,  6, 7,  8, 9, 10, 11, 12, 13, 14, 15,  //
      0, 4, 8, 12, 1, 5,  9, 13, 2, 6, 10, 14, 3,  7,  11, 15,  //
      0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5,  13, 3,  11, 7,  15};
  static constexpr uint8_t kShift[12] = {3, 7, 11, 19, 3, 5, 9, 13, 3, 9, 11, 15};

  uint32_t a = FDigest[0], b = FDigest[1], c = FDigest[2], d = FDigest[3];
  for (int i = 0; i < 48; ++i) {
    uint32_t f;
    if (i < 16) {
      f = (b & c) | (~b & d);
    } else if (i < 32) {
      f = ((b & c) | (b & d) | (c & d)) + 0x5A827999;
    } else {
      f = (b ^ c ^ d) + 0x6ED9EBA1;
    }
    uint32_t t = std::rotl(a + f + Load32LE(block + 4 * kOrder[i]), kShift[(i / 16) * 4 + i % 4]);
    a = d;
    d = c;
    c = b;
    b = t;
  }
  FDigest[0] += a;
  FDigest[1] += b;
  FDigest[2] += c;
  FDigest[3] += d;
}

}  // namespace vm
