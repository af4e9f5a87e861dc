#include "cipher/rijndael.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/secret_memory_recorder.h"
#include "cipher/ripemd128.h"
#include "cipher/test_support.h"

namespace vm {
namespace {

using cipher_test::FromHex;
using cipher_test::Sequence;
using cipher_test::ToHex;

std::vector<uint8_t> EncodeBlockWith(const std::vector<uint8_t>& key, std::vector<uint8_t> block) {
  TCipher_Rijndael cipher;
  cipher.Init(key.data(), static_cast<int32_t>(key.size()));
  cipher.EncodeBlock(block.data());
  return block;
}

// FIPS-197 Appendix C: the key 00 01 02 ... in three lengths.
TEST(TCipher_Rijndael, Fips197AppendixC) {
  struct Case {
    int keySize;
    int rounds;
    const char* cipherText;
  };
  const Case cases[] = {{16, 10, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                        {24, 12, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                        {32, 14, "8ea2b7ca516745bfeafc49904b496089"}};
  const std::vector<uint8_t> plain = FromHex("00112233445566778899aabbccddeeff");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keySize);
    const std::vector<uint8_t> key = Sequence(c.keySize);
    TCipher_Rijndael cipher;
    cipher.Init(key.data(), c.keySize);
    EXPECT_EQ(cipher.Rounds(), c.rounds);
    std::vector<uint8_t> block = plain;
    cipher.EncodeBlock(block.data());
    EXPECT_EQ(ToHex(block), c.cipherText);
    cipher.DecodeBlock(block.data());
    EXPECT_EQ(block, plain);
  }
}

// The chaining mode of the container with the raw key 00 ... 0F and no vector.
// The block-by-block CTS loop of the base class, without the fast path.
struct BlockByBlockRijndael : TCipher_Rijndael {
  using TCipher_Rijndael::TCipher_Rijndael;
  int32_t EncodeCtsBlocks(const uint8_t*, uint8_t*, int32_t, uint8_t*) override { return 0; }
  int32_t DecodeCtsBlocks(const uint8_t*, uint8_t*, int32_t, uint8_t*) override { return 0; }
};

// The fast CTS chain gives the loop's bytes and chain for every length around the eight-block
// groups of decryption, in place and apart, and carries the chain from call to call.
TEST(TCipher_Rijndael, FastCtsChainMatchesTheBlockLoop) {
  const std::vector<uint8_t> plain = Sequence(40 * 16 + 7);
  for (const int32_t size : {0, 5, 16, 127, 128, 129, 143, 144, 256, 300, 40 * 16 + 7}) {
    SCOPED_TRACE(size);
    BlockByBlockRijndael loop("password");
    TCipher_Rijndael apart("password");
    TCipher_Rijndael inPlace("password");
    std::vector<uint8_t> expected(plain.begin(), plain.begin() + size);
    std::vector<uint8_t> apartIn = expected;
    std::vector<uint8_t> apartOut(expected.size());
    std::vector<uint8_t> inPlaceData = expected;
    // Two calls in each direction: the second goes on from the first one's chain.
    for (const bool encode : {true, true, false, false}) {
      if (encode) {
        loop.EncodeBuffer(expected.data(), expected.data(), size);
        apart.EncodeBuffer(apartIn.data(), apartOut.data(), size);
        inPlace.EncodeBuffer(inPlaceData.data(), inPlaceData.data(), size);
      } else {
        loop.DecodeBuffer(expected.data(), expected.data(), size);
        apart.DecodeBuffer(apartIn.data(), apartOut.data(), size);
        inPlace.DecodeBuffer(inPlaceData.data(), inPlaceData.data(), size);
      }
      apartIn = apartOut;
      EXPECT_EQ(apartOut, expected);
      EXPECT_EQ(inPlaceData, expected);
      EXPECT_EQ(ToHex(apart.Feedback(), 16), ToHex(loop.Feedback(), 16));
      EXPECT_EQ(ToHex(inPlace.Feedback(), 16), ToHex(loop.Feedback(), 16));
    }
  }
}

TEST(TCipher_Rijndael, CtsWithRawKey) {
  const std::vector<uint8_t> key = Sequence(16);
  TCipher_Rijndael cipher;
  cipher.Init(key.data(), 16);
  EXPECT_EQ(ToHex(cipher.Vector(), 16), "3c441f32ce07822364d7a2990e50bb13");
  EXPECT_EQ(ToHex(cipher.Feedback(), 16), "3c441f32ce07822364d7a2990e50bb13");

  const struct {
    std::size_t size;
    const char* encoded;
  } cases[] = {
      {32, "800a3354792be5e2c91431989edf966cb34b654a3106e6aa88983233f070cce8"},
      {20, "800a3354792be5e2c91431989edf966c112924d0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::vector<uint8_t> plain = Sequence(c.size);
    std::vector<uint8_t> data = plain;
    TCipher_Rijndael encoder;
    encoder.Init(key.data(), 16);
    encoder.EncodeBuffer(data.data(), data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(ToHex(data), c.encoded);

    TCipher_Rijndael decoder;
    decoder.Init(key.data(), 16);
    std::vector<uint8_t> decoded(data.size());
    decoder.DecodeBuffer(data.data(), decoded.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(decoded, plain);
  }
}

// Key lengths select the round count; short keys are padded with zeros, long ones cut.
TEST(TCipher_Rijndael, KeySizeClampingAndRounds) {
  const struct {
    int size;
    int rounds;
  } roundCases[] = {{0, 10}, {1, 10}, {16, 10}, {17, 12}, {24, 12}, {25, 14}, {32, 14}, {40, 14}};
  const std::vector<uint8_t> key = Sequence(40, 1);
  for (const auto& c : roundCases) {
    TCipher_Rijndael cipher;
    cipher.Init(key.data(), c.size);
    EXPECT_EQ(cipher.Rounds(), c.rounds) << "key of " << c.size << " bytes";
  }

  auto padded = [&](int size, int to) {
    std::vector<uint8_t> k(key.begin(), key.begin() + size);
    k.resize(to, 0);
    return k;
  };
  const std::vector<uint8_t> block = Sequence(16, 0x40);
  EXPECT_EQ(EncodeBlockWith(padded(15, 15), block), EncodeBlockWith(padded(15, 16), block));
  EXPECT_EQ(EncodeBlockWith(padded(20, 20), block), EncodeBlockWith(padded(20, 24), block));
  EXPECT_EQ(EncodeBlockWith(padded(40, 40), block), EncodeBlockWith(padded(32, 32), block));
  EXPECT_EQ(EncodeBlockWith({}, block), EncodeBlockWith(std::vector<uint8_t>(16, 0), block));
  EXPECT_NE(EncodeBlockWith(padded(16, 16), block), EncodeBlockWith(padded(16, 24), block));

  TCipher_Rijndael negative;
  negative.Init(key.data(), -3);
  EXPECT_EQ(negative.Rounds(), 10);
  std::vector<uint8_t> b = block;
  negative.EncodeBlock(b.data());
  EXPECT_EQ(b, EncodeBlockWith(std::vector<uint8_t>(16, 0), block));
}

TEST(TCipher_Rijndael, OversizedKeyRaisesWhenCheckingIsOn) {
  const std::vector<uint8_t> key = Sequence(33);
  CheckCipherKeySize = true;
  TCipher_Rijndael cipher;
  try {
    cipher.Init(key.data(), 33);
    ADD_FAILURE() << "no exception";
  } catch (const ECipherException& e) {
    EXPECT_EQ(e.ErrorCode, 2);
    EXPECT_STREQ(e.what(),
                 "Length from Encryptionkey is invalid.\r\nKeysize for TCipher_Rijndael must be to "
                 "0-32 bytes");
  }
  CheckCipherKeySize = false;
  EXPECT_FALSE(cipher.Initialized());
  cipher.Init(key.data(), 32);
  EXPECT_TRUE(cipher.Initialized());
}

TEST(TCipher_Rijndael, Sizes) {
  TCipher_Rijndael cipher;
  EXPECT_EQ(cipher.BufSize(), 16);
  EXPECT_EQ(cipher.KeySize(), 32);
  EXPECT_EQ(TCipher_Rijndael::MaxKeySize(), 32);
  EXPECT_EQ(TCipher_Rijndael::CipherSizes().UserSize, 480);
  EXPECT_EQ(cipher.Mode(), cmCTS);
}

// A password key is the RIPEMD-128 digest of the password bytes; the initial vector is the
// encryption of sixteen 0xFF bytes, and the hash object keeps only the encrypted digest.
TEST(TCipher_Rijndael, PasswordKey) {
  const std::string password = "correct horse battery staple";
  THash_RipeMD128 hash;
  hash.Calc(password.data(), static_cast<int32_t>(password.size()));
  hash.Done();
  const std::vector<uint8_t> digest(hash.DigestKey(), hash.DigestKey() + 16);

  TCipher_Rijndael keyed(password);
  EXPECT_TRUE(keyed.Initialized());
  EXPECT_TRUE(keyed.HasHashKey());
  EXPECT_EQ(keyed.Rounds(), 10);
  EXPECT_EQ(std::memcmp(keyed.Vector(), keyed.Feedback(), 16), 0);
  EXPECT_EQ(ToHex(keyed.Vector(), 16),
            ToHex(EncodeBlockWith(digest, std::vector<uint8_t>(16, 0xFF))));

  TCipher_Rijndael raw;
  raw.Init(digest.data(), 16);
  EXPECT_FALSE(raw.HasHashKey());
  std::vector<uint8_t> encryptedDigest = digest;
  raw.EncodeBuffer(encryptedDigest.data(), encryptedDigest.data(), 16);
  raw.Done();
  EXPECT_EQ(ToHex(keyed.Hash()->DigestKey(), 16), ToHex(encryptedDigest));

  const std::vector<uint8_t> plain = Sequence(100, 7);
  std::vector<uint8_t> a(100), b(100);
  keyed.EncodeBuffer(plain.data(), a.data(), 100);
  raw.EncodeBuffer(plain.data(), b.data(), 100);
  EXPECT_EQ(a, b);
}

TEST(TCipher_Rijndael, HashClassChoosesTheKeyHash) {
  const std::string password = "abc";
  TCipher_Rijndael cipher;
  cipher.SetHashClass(&HashClassOf<THash_MD4>);
  cipher.InitKey(password);
  EXPECT_STREQ(cipher.Hash()->ClassName(), "THash_MD4");

  const std::vector<uint8_t> md4 = FromHex("a448017aaf21d8525fc10ae87aa6729d");
  TCipher_Rijndael raw;
  raw.Init(md4.data(), 16);
  EXPECT_EQ(ToHex(cipher.Vector(), 16), ToHex(raw.Vector(), 16));

  cipher.SetHashClass(nullptr);
  EXPECT_EQ(cipher.HashClass(), DefaultHashClass());
  EXPECT_STREQ(cipher.Hash()->ClassName(), "THash_RipeMD128");
}

TEST(TCipher_Rijndael, CodingWithoutKeyRaises) {
  TCipher_Rijndael cipher("");
  EXPECT_FALSE(cipher.Initialized());
  uint8_t data[20] = {};
  for (int direction = 0; direction < 2; ++direction) {
    try {
      if (direction == 0) {
        cipher.EncodeBuffer(data, data, sizeof data);
      } else {
        cipher.DecodeBuffer(data, data, 0);
      }
      ADD_FAILURE() << "no exception";
    } catch (const ECipherException& e) {
      EXPECT_EQ(e.ErrorCode, 3);
      EXPECT_STREQ(e.what(),
                   "TCipher_Rijndael is not initialized call Init() or InitKey() before.");
    }
  }
  for (uint8_t b : data) EXPECT_EQ(b, 0);
}

// Protect wipes the vectors and leaves the object unable to code until the next key setup.
TEST(TCipher_Rijndael, ProtectWipesAndDisarms) {
  TCipher_Rijndael cipher("secret");
  uint8_t data[16] = {};
  cipher.EncodeBuffer(data, data, 16);
  cipher.Protect();
  EXPECT_FALSE(cipher.Initialized());
  EXPECT_FALSE(cipher.HasHashKey());
  EXPECT_EQ(ToHex(cipher.Vector(), 16), std::string(32, 'f'));
  EXPECT_EQ(ToHex(cipher.Feedback(), 16), std::string(32, 'f'));
  EXPECT_THROW(cipher.EncodeBuffer(data, data, 16), ECipherException);
  cipher.InitKey("secret");
  EXPECT_TRUE(cipher.Initialized());
}

// The key schedule, vector and chain, and the hash's digest of the password, are marked as
// secret memory for the object's life and released only after they were wiped.
TEST(TCipher_Rijndael, KeepsItsKeyMaterialMarkedForItsLife) {
  vm::testing::SecretMemoryRecorder marks;
  {
    TCipher_Rijndael cipher("password");
    const int32_t area = TCipher_Rijndael::CipherSizes().UserSize + 3 * cipher.BufSize();
    // The area is one allocation: the key schedule, the work block, the vector, the chain.
    const uint8_t* start =
        cipher.Vector() - cipher.BufSize() - TCipher_Rijndael::CipherSizes().UserSize;
    EXPECT_TRUE(marks.Marked(start, area));
    EXPECT_TRUE(marks.Marked(cipher.Hash()->DigestKey(), cipher.Hash()->DigestKeySize()));
  }
  EXPECT_EQ(marks.Outstanding(), 0);
}

}  // namespace
}  // namespace vm
