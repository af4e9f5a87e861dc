#include "cipher/ripemd128.h"

#include <bit>

#include "cipher/bytes.h"

namespace vm {

namespace {

// Message word order and rotation amounts of the left and the right line, 4 rounds of 16.
constexpr uint8_t kOrderLeft[64] = {0, 1,  2,  3,  4,  5,  6,  7, 8,  9, 10, 11, 12, 13, 14, 15,  //
                                    7, 4,  13, 1,  10, 6,  15, 3, 12, 0, 9,  5,  2,  14, 11, 8,   //
                                    3, 10, 14, 4,  9,  15, 8,  1, 2,  7, 0,  6,  13, 11, 5,  12,  //
                                    1, 9,  11, 10, 0,  8,  12, 4, 13, 3, 7,  15, 14, 5,  6,  2};
constexpr uint8_t kOrderRight[64] = {
    5,  14, 7, 0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12,  //
    6,  11, 3, 7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,   //
    15, 5,  1, 3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13,  //
    8,  6,  4, 1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14};
constexpr uint8_t kShiftLeft[64] = {
    11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,   //
    7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,  //
    11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,   //
    11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12};
constexpr uint8_t kShiftRight[64] = {
    8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,   //
    9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,  //
    9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,   //
    15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8};
constexpr uint32_t kConstLeft[4] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC};
constexpr uint32_t kConstRight[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x00000000};

// The four boolean functions; the right line uses them in reverse order.
inline uint32_t RoundFunction(int round, uint32_t x, uint32_t y, uint32_t z) {
  switch (round) {
    case 0:
      return x ^ y ^ z;
    case 1:
      return (x & y) | (~x & z);
    case 2:
      return (x | ~y) ^ z;
    default:
      return (x & z) | (y & ~z);
  }
}

}  // namespace

void THash_RipeMD128::HashBlock(const uint8_t* block) {
  uint32_t al = FDigest[0], bl = FDigest[1], cl = FDigest[2], dl = FDigest[3];
  uint32_t ar = al, br = bl, cr = cl, dr = dl;
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    uint32_t t = std::rotl(al + RoundFunction(round, bl, cl, dl) +
                               Load32LE(block + 4 * kOrderLeft[i]) + kConstLeft[round],
                           kShiftLeft[i]);
    al = dl;
    dl = cl;
    cl = bl;
    bl = t;
    t = std::rotl(ar + RoundFunction(3 - round, br, cr, dr) + Load32LE(block + 4 * kOrderRight[i]) +
                      kConstRight[round],
                  kShiftRight[i]);
    ar = dr;
    dr = cr;
    cr = br;
    br = t;
  }
  const uint32_t t = FDigest[1] + cl + dr;
  FDigest[1] = FDigest[2] + dl + ar;
  FDigest[2] = FDigest[3] + al + br;
  FDigest[3] = FDigest[0] + bl + cr;
  FDigest[0] = t;
}

}  // namespace vm
