#include "cipher/aes_block.h"

#include "cipher/aes_tables.h"
#include "cipher/bytes.h"

namespace vm {

namespace {

constexpr const auto& Te0 = kAesTables.Te[0];
constexpr const auto& Te1 = kAesTables.Te[1];
constexpr const auto& Te2 = kAesTables.Te[2];
constexpr const auto& Te3 = kAesTables.Te[3];
constexpr const auto& Td0 = kAesTables.Td[0];
constexpr const auto& Td1 = kAesTables.Td[1];
constexpr const auto& Td2 = kAesTables.Td[2];
constexpr const auto& Td3 = kAesTables.Td[3];
constexpr const auto& S = kAesTables.S;
constexpr const auto& InvS = kAesTables.InvS;

inline uint32_t B0(uint32_t w) {
  return w & 0xFF;
}
inline uint32_t B1(uint32_t w) {
  return (w >> 8) & 0xFF;
}
inline uint32_t B2(uint32_t w) {
  return (w >> 16) & 0xFF;
}
inline uint32_t B3(uint32_t w) {
  return w >> 24;
}

inline uint32_t SubWord(uint32_t w) {
  return uint32_t{S[B0(w)]} | (uint32_t{S[B1(w)]} << 8) | (uint32_t{S[B2(w)]} << 16) |
         (uint32_t{S[B3(w)]} << 24);
}

// InvMixColumns of one column: Td applies InvS first, so S is applied before it.
inline uint32_t InvMixColumn(uint32_t w) {
  return Td0[S[B0(w)]] ^ Td1[S[B1(w)]] ^ Td2[S[B2(w)]] ^ Td3[S[B3(w)]];
}

}  // namespace

void AesExpandKey(const uint8_t* key, int rounds, uint8_t* encryptionKeys,
                  uint8_t* decryptionKeys) {
  const int nk = rounds - 6;
  const int words = 4 * (rounds + 1);
  uint32_t w[60] = {};
  for (int i = 0; i < nk; ++i) w[i] = Load32LE(key + 4 * i);
  uint8_t rcon = 1;
  for (int i = nk; i < words; ++i) {
    uint32_t t = w[i - 1];
    if (i % nk == 0) {
      // RotWord moves row 1 to row 0, which is a right rotation of the little-endian word.
      t = SubWord(std::rotr(t, 8)) ^ rcon;
      rcon = aes_detail::Xtime(rcon);
    } else if (nk > 6 && i % nk == 4) {
      t = SubWord(t);
    }
    w[i] = w[i - nk] ^ t;
  }
  for (int i = 0; i < words; ++i) {
    Store32LE(encryptionKeys + 4 * i, w[i]);
    const bool outer = i < 4 || i >= words - 4;
    Store32LE(decryptionKeys + 4 * i, outer ? w[i] : InvMixColumn(w[i]));
  }
  SecureFill(w, 0, sizeof w);
}

void AesEncryptBlockTable(const uint8_t* rk, int rounds, uint8_t* block) {
  uint32_t s0 = Load32LE(block) ^ Load32LE(rk);
  uint32_t s1 = Load32LE(block + 4) ^ Load32LE(rk + 4);
  uint32_t s2 = Load32LE(block + 8) ^ Load32LE(rk + 8);
  uint32_t s3 = Load32LE(block + 12) ^ Load32LE(rk + 12);
  for (int r = 1; r < rounds; ++r) {
    rk += 16;
    // ShiftRows: row n of output column c comes from input column c + n.
    const uint32_t t0 = Te0[B0(s0)] ^ Te1[B1(s1)] ^ Te2[B2(s2)] ^ Te3[B3(s3)] ^ Load32LE(rk);
    const uint32_t t1 = Te0[B0(s1)] ^ Te1[B1(s2)] ^ Te2[B2(s3)] ^ Te3[B3(s0)] ^ Load32LE(rk + 4);
    const uint32_t t2 = Te0[B0(s2)] ^ Te1[B1(s3)] ^ Te2[B2(s0)] ^ Te3[B3(s1)] ^ Load32LE(rk + 8);
    const uint32_t t3 = Te0[B0(s3)] ^ Te1[B1(s0)] ^ Te2[B2(s1)] ^ Te3[B3(s2)] ^ Load32LE(rk + 12);
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  rk += 16;
  auto last = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return uint32_t{S[B0(a)]} | (uint32_t{S[B1(b)]} << 8) | (uint32_t{S[B2(c)]} << 16) |
           (uint32_t{S[B3(d)]} << 24);
  };
  Store32LE(block, last(s0, s1, s2, s3) ^ Load32LE(rk));
  Store32LE(block + 4, last(s1, s2, s3, s0) ^ Load32LE(rk + 4));
  Store32LE(block + 8, last(s2, s3, s0, s1) ^ Load32LE(rk + 8));
  Store32LE(block + 12, last(s3, s0, s1, s2) ^ Load32LE(rk + 12));
}

void AesDecryptBlockTable(const uint8_t* dk, int rounds, uint8_t* block) {
  const uint8_t* k = dk + 16 * rounds;
  uint32_t s0 = Load32LE(block) ^ Load32LE(k);
  uint32_t s1 = Load32LE(block + 4) ^ Load32LE(k + 4);
  uint32_t s2 = Load32LE(block + 8) ^ Load32LE(k + 8);
  uint32_t s3 = Load32LE(block + 12) ^ Load32LE(k + 12);
  for (int r = rounds - 1; r > 0; --r) {
    k -= 16;
    // InvShiftRows: row n of output column c comes from input column c - n.
    const uint32_t t0 = Td0[B0(s0)] ^ Td1[B1(s3)] ^ Td2[B2(s2)] ^ Td3[B3(s1)] ^ Load32LE(k);
    const uint32_t t1 = Td0[B0(s1)] ^ Td1[B1(s0)] ^ Td2[B2(s3)] ^ Td3[B3(s2)] ^ Load32LE(k + 4);
    const uint32_t t2 = Td0[B0(s2)] ^ Td1[B1(s1)] ^ Td2[B2(s0)] ^ Td3[B3(s3)] ^ Load32LE(k + 8);
    const uint32_t t3 = Td0[B0(s3)] ^ Td1[B1(s2)] ^ Td2[B2(s1)] ^ Td3[B3(s0)] ^ Load32LE(k + 12);
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  auto last = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return uint32_t{InvS[B0(a)]} | (uint32_t{InvS[B1(b)]} << 8) | (uint32_t{InvS[B2(c)]} << 16) |
           (uint32_t{InvS[B3(d)]} << 24);
  };
  Store32LE(block, last(s0, s3, s2, s1) ^ Load32LE(dk));
  Store32LE(block + 4, last(s1, s0, s3, s2) ^ Load32LE(dk + 4));
  Store32LE(block + 8, last(s2, s1, s0, s3) ^ Load32LE(dk + 8));
  Store32LE(block + 12, last(s3, s2, s1, s0) ^ Load32LE(dk + 12));
}

}  // namespace vm
