#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cipher/md4.h"
#include "cipher/ripemd128.h"
#include "cipher/test_support.h"

namespace vm {
namespace {

using cipher_test::ToHex;

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct HashCase {
  std::string message;
  const char* md4;
  const char* ripemd128;
};

// The test suites published with MD4 (RFC 1320) and RIPEMD-128, plus the 56-byte message whose
// padding needs a second block.
const HashCase kCases[] = {
    {"", "31d6cfe0d16ae931b73c59d7e0c089c0", "cdf26213a150dc3ecb610f18f6b38b46"},
    {"a", "bde52cb31de33e46245e05fbdbd6fb24", "86be7afa339d0fc7cfc785e72f578d33"},
    {"abc", "a448017aaf21d8525fc10ae87aa6729d", "c14a12199c66e4ba84636b0f69144c77"},
    {"message digest", "d9130a8164549fe818874806e1c7014b", "9e327b3d6e523062afc1132d7df9d1b8"},
    {"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9",
     "fd2aa607f71dc8f510714922b371834e"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "4691a9ec81b1a6bd1ab8557240b245c5",
     "a1aa0689d0fafa2ddc22e88b49133a06"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "043f8582f241db351ce627e153e7f0e4", "d1e959eb179c911faea4624c60c5c702"},
    {Repeat("1234567890", 8), "e33b4ddc9c38f2199c3e7b164fcc0536",
     "3f45ef194732c2dbb2c4a2c769795fa3"},
    {std::string(1000000, 'a'), "bbce80cc6bb65e5c6745e30d4eeca9a4",
     "4a7f5723f954eba1216c9d8f6320431f"},
};

template <typename Hash>
std::string Digest(const std::string& message) {
  Hash hash;
  hash.Init();
  hash.Calc(message.data(), static_cast<int32_t>(message.size()));
  hash.Done();
  return ToHex(hash.DigestKey(), hash.DigestKeySize());
}

TEST(THash, PublishedTestValues) {
  for (const HashCase& c : kCases) {
    SCOPED_TRACE(c.message.substr(0, 40));
    EXPECT_EQ(Digest<THash_MD4>(c.message), c.md4);
    EXPECT_EQ(Digest<THash_RipeMD128>(c.message), c.ripemd128);
  }
}

// Input fed in pieces of every size from 1 to 70 bytes gives the one-pass digest; this runs the
// partial-block buffer across all its boundaries.
TEST(THash, PiecewiseCalcMatchesOnePass) {
  std::string message;
  for (int i = 0; i < 300; ++i) message += static_cast<char>(i * 7 + 3);
  const std::string expected = Digest<THash_RipeMD128>(message);
  for (int piece = 1; piece <= 70; ++piece) {
    THash_RipeMD128 hash;
    for (std::size_t at = 0; at < message.size(); at += piece) {
      const std::size_t n = std::min<std::size_t>(piece, message.size() - at);
      hash.Calc(message.data() + at, static_cast<int32_t>(n));
    }
    hash.Done();
    EXPECT_EQ(ToHex(hash.DigestKey(), 16), expected) << "piece " << piece;
  }
}

TEST(THash, InitRestartsAndNonPositiveSizesDoNothing) {
  THash_RipeMD128 hash;
  hash.Calc("something else", 14);
  hash.Init();
  hash.Calc("abc", 3);
  hash.Calc("ignored", 0);
  hash.Calc("ignored", -5);
  hash.Done();
  EXPECT_EQ(ToHex(hash.DigestKey(), 16), "c14a12199c66e4ba84636b0f69144c77");
}

TEST(THash, CodeBufferWithCalcHashesTheBuffer) {
  THash_MD4 hash;
  char text[] = "message digest";
  hash.CodeBuffer(text, 14, paCalc);
  EXPECT_EQ(ToHex(hash.DigestKey(), 16), "d9130a8164549fe818874806e1c7014b");
  EXPECT_STREQ(text, "message digest");
}

TEST(THash, ClassRecords) {
  EXPECT_STREQ(HashClassOf<THash_RipeMD128>.ClassName, "THash_RipeMD128");
  EXPECT_EQ(HashClassOf<THash_MD4>.DigestKeySize, 16);
  std::unique_ptr<THash> made(HashClassOf<THash_RipeMD128>.Create());
  EXPECT_STREQ(made->ClassName(), "THash_RipeMD128");
  EXPECT_EQ(made->DigestKeySize(), 16);
}

}  // namespace
}  // namespace vm
