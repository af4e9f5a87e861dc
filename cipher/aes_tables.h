// The AES lookup tables, computed at compile time. Internal to the cipher engine.
//
// A state column is one little-endian 32-bit word: row 0 in the low byte. Te0[x] is the column
// that MixColumns makes of S(x) standing in row 0, that is (2·S(x), S(x), S(x), 3·S(x)); Te1 to
// Te3 are the same column for rows 1 to 3 (Te0 rotated left by 8, 16 and 24 bits). Td0 to Td3
// do the same for InvMixColumns of InvS(x) with the factors 14, 9, 13 and 11.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace vm {

struct AesTables {
  uint32_t Te[4][256];
  uint32_t Td[4][256];
  uint8_t S[256];
  uint8_t InvS[256];
};

namespace aes_detail {

constexpr uint8_t Xtime(uint8_t x) {
  return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1B : 0x00));
}

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t Mul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b != 0) {
    if ((b & 1) != 0) r ^= a;
    a = Xtime(a);
    b >>= 1;
  }
  return r;
}

constexpr uint32_t Column(uint8_t r0, uint8_t r1, uint8_t r2, uint8_t r3) {
  return uint32_t{r0} | (uint32_t{r1} << 8) | (uint32_t{r2} << 16) | (uint32_t{r3} << 24);
}

constexpr AesTables MakeAesTables() {
  AesTables t{};
  // Powers and logarithms of the generator 3 give the multiplicative inverses.
  uint8_t power[255] = {};
  uint8_t log[256] = {};
  uint8_t x = 1;
  for (int i = 0; i < 255; ++i) {
    power[i] = x;
    log[x] = static_cast<uint8_t>(i);
    x = Mul(x, 3);
  }
  for (int a = 0; a < 256; ++a) {
    const uint8_t inverse = a == 0 ? 0 : power[(255 - log[a]) % 255];
    // The affine transform of FIPS-197 5.1.1.
    const uint8_t s = static_cast<uint8_t>(inverse ^ std::rotl(inverse, 1) ^ std::rotl(inverse, 2) ^
                                           std::rotl(inverse, 3) ^ std::rotl(inverse, 4) ^ 0x63);
    t.S[a] = s;
    t.InvS[s] = static_cast<uint8_t>(a);
  }
  for (int a = 0; a < 256; ++a) {
    const uint8_t s = t.S[a];
    const uint8_t is = t.InvS[a];
    const uint32_t te = Column(Mul(s, 2), s, s, Mul(s, 3));
    const uint32_t td = Column(Mul(is, 14), Mul(is, 9), Mul(is, 13), Mul(is, 11));
    for (int r = 0; r < 4; ++r) {
      t.Te[r][a] = std::rotl(te, 8 * r);
      t.Td[r][a] = std::rotl(td, 8 * r);
    }
  }
  return t;
}

}  // namespace aes_detail

inline constexpr AesTables kAesTables = aes_detail::MakeAesTables();

static_assert(kAesTables.S[0x00] == 0x63 && kAesTables.S[0x01] == 0x7C &&
              kAesTables.S[0x53] == 0xED && kAesTables.S[0xFF] == 0x16);
static_assert(kAesTables.InvS[0x63] == 0x00 && kAesTables.InvS[0x16] == 0xFF);
static_assert(kAesTables.Te[0][0x00] == 0xA56363C6);

}  // namespace vm
