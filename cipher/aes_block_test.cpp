// The two AES block implementations: the table code against FIPS-197, and the processor's
// instructions against the table code.
#include "cipher/aes_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "cipher/aes_hw.h"
#include "cipher/test_support.h"

namespace vm {
namespace {

using cipher_test::FromHex;
using cipher_test::Sequence;
using cipher_test::ToHex;

struct Schedule {
  explicit Schedule(const std::vector<uint8_t>& key)
      : rounds(static_cast<int>(key.size()) / 4 + 6) {
    AesExpandKey(key.data(), rounds, enc, dec);
  }
  int rounds;
  uint8_t enc[240];
  uint8_t dec[240];
};

TEST(AesBlock, TableCodeFips197) {
  const char* expected[] = {"69c4e0d86a7b0430d8cdb78070b4c55a", "dda97ca4864cdfe06eaf70a0ec0d7191",
                            "8ea2b7ca516745bfeafc49904b496089"};
  const std::vector<uint8_t> plain = FromHex("00112233445566778899aabbccddeeff");
  for (int i = 0; i < 3; ++i) {
    Schedule s(Sequence(16 + 8 * i));
    std::vector<uint8_t> block = plain;
    AesEncryptBlockTable(s.enc, s.rounds, block.data());
    EXPECT_EQ(ToHex(block), expected[i]);
    AesDecryptBlockTable(s.dec, s.rounds, block.data());
    EXPECT_EQ(block, plain);
  }
}

// FIPS-197 Appendix A.1: the last round key of the 128-bit example key.
TEST(AesBlock, KeyExpansion) {
  Schedule s(FromHex("2b7e151628aed2a6abf7158809cf4f3c"));
  EXPECT_EQ(ToHex(s.enc + 160, 16), "d014f9a8c9ee2589e13f0cc8b6630ca6");
  EXPECT_EQ(ToHex(s.dec + 160, 16), "d014f9a8c9ee2589e13f0cc8b6630ca6");
  EXPECT_EQ(ToHex(s.dec, 16), "2b7e151628aed2a6abf7158809cf4f3c");
}

TEST(AesBlock, InstructionsMatchTables) {
  if (!AesHardwareAvailable()) GTEST_SKIP() << "no AES instructions";
  std::mt19937 random(20240611);
  for (int keySize : {16, 24, 32}) {
    for (int trial = 0; trial < 200; ++trial) {
      std::vector<uint8_t> key(keySize);
      for (uint8_t& b : key) b = static_cast<uint8_t>(random());
      Schedule s(key);
      uint8_t a[16], b[16];
      for (uint8_t& x : a) x = static_cast<uint8_t>(random());
      std::memcpy(b, a, 16);
      AesEncryptBlockTable(s.enc, s.rounds, a);
      AesEncryptBlockHardware(s.enc, s.rounds, b);
      ASSERT_EQ(ToHex(a, 16), ToHex(b, 16)) << "encrypt, key size " << keySize;
      AesDecryptBlockTable(s.dec, s.rounds, a);
      AesDecryptBlockHardware(s.dec, s.rounds, b);
      ASSERT_EQ(ToHex(a, 16), ToHex(b, 16)) << "decrypt, key size " << keySize;
    }
  }
}

}  // namespace
}  // namespace vm
