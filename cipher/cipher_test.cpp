// The chaining modes and the chain register of TCipher, exercised through TCipher_Rijndael.
#include "cipher/cipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cipher/rijndael.h"
#include "cipher/test_support.h"

namespace vm {
namespace {

using cipher_test::FromHex;
using cipher_test::Sequence;
using cipher_test::ToHex;

// The AES-128 examples of NIST SP 800-38A.
const std::vector<uint8_t> kNistKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const std::vector<uint8_t> kNistVector = Sequence(16);
const std::vector<uint8_t> kNistPlain =
    FromHex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51");

struct NistCipher : TCipher_Rijndael {
  explicit NistCipher(TCipherMode mode) {
    Init(kNistKey.data(), 16, kNistVector.data());
    SetMode(mode);
  }
};

std::vector<uint8_t> Encode(TCipher& cipher, const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out(in.size());
  cipher.EncodeBuffer(in.data(), out.data(), static_cast<int32_t>(in.size()));
  return out;
}

std::vector<uint8_t> Decode(TCipher& cipher, const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out(in.size());
  cipher.DecodeBuffer(in.data(), out.data(), static_cast<int32_t>(in.size()));
  return out;
}

std::string FeedbackOf(const TCipher& cipher) {
  return ToHex(cipher.Feedback(), 16);
}

TEST(TCipherModes, StandardModesMatchPublishedVectors) {
  NistCipher cbc(cmCBC);
  EXPECT_EQ(ToHex(Encode(cbc, kNistPlain)),
            "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
  NistCipher ecb(cmECB);
  EXPECT_EQ(ToHex(Encode(ecb, kNistPlain)),
            "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf");
  NistCipher cfb(cmCFB);  // CFB with 8-bit feedback
  const std::vector<uint8_t> cfbPlain(kNistPlain.begin(), kNistPlain.begin() + 18);
  EXPECT_EQ(ToHex(Encode(cfb, cfbPlain)), "3b79424c9c0dd436bace9e0ed4586a4f32b9");
}

// Every mode that writes output decodes what it encoded, for lengths around the block size,
// in place and between two buffers, with the chain carried over two calls.
TEST(TCipherModes, RoundTrips) {
  const TCipherMode modes[] = {cmCTS, cmCBC, cmCFB, cmOFB, cmECB};
  const int sizes[] = {0, 1, 15, 16, 17, 31, 32, 33, 100, 1000};
  for (TCipherMode mode : modes) {
    for (int size : sizes) {
      SCOPED_TRACE(testing::Message() << "mode " << int{mode} << ", size " << size);
      const std::vector<uint8_t> plain = Sequence(size, 0x21);
      NistCipher encoder(mode);
      std::vector<uint8_t> first = Encode(encoder, plain);
      std::vector<uint8_t> second = plain;
      encoder.EncodeBuffer(second.data(), second.data(), size);
      if (size >= 16) {
        EXPECT_NE(first, plain);
      }

      NistCipher decoder(mode);
      EXPECT_EQ(Decode(decoder, first), plain);
      decoder.DecodeBuffer(second.data(), second.data(), size);
      EXPECT_EQ(second, plain);
    }
  }
}

TEST(TCipherModes, CtsHundredBytesWithPassword) {
  const std::vector<uint8_t> plain = Sequence(100, 3);
  TCipher_Rijndael a("password"), b("password");
  const std::vector<uint8_t> encoded = Encode(a, plain);
  EXPECT_EQ(Encode(b, plain), encoded);
  TCipher_Rijndael decoder("password");
  EXPECT_EQ(Decode(decoder, encoded), plain);
  TCipher_Rijndael wrong("Password");
  EXPECT_NE(Decode(wrong, encoded), plain);
}

// The chain carries over between calls until Done brings it back to the initial vector.
TEST(TCipherModes, ChainContinuesUntilDone) {
  const std::vector<uint8_t> plain = Sequence(48);
  TCipher_Rijndael cipher("pw");
  const std::vector<uint8_t> first = Encode(cipher, plain);
  EXPECT_NE(Encode(cipher, plain), first);
  EXPECT_NE(FeedbackOf(cipher), ToHex(cipher.Vector(), 16));
  cipher.Done();
  EXPECT_EQ(FeedbackOf(cipher), ToHex(cipher.Vector(), 16));
  EXPECT_EQ(Encode(cipher, plain), first);
}

TEST(TCipherModes, EmptyBufferLeavesEverythingAlone) {
  NistCipher cipher(cmCTS);
  uint8_t byte = 0x5A;
  const std::string before = FeedbackOf(cipher);
  cipher.EncodeBuffer(&byte, &byte, 0);
  cipher.DecodeBuffer(&byte, &byte, -1);
  EXPECT_EQ(byte, 0x5A);
  EXPECT_EQ(FeedbackOf(cipher), before);
}

// A part shorter than a block is XORed with the encrypted register, which then takes that key
// stream in: F = F ^ E(F).
TEST(TCipherModes, FinalPartRule) {
  for (TCipherMode mode : {cmCTS, cmCBC}) {
    NistCipher cipher(mode);
    std::vector<uint8_t> stream(cipher.Feedback(), cipher.Feedback() + 16);
    const std::vector<uint8_t> f = stream;
    cipher.EncodeBlock(stream.data());
    const std::vector<uint8_t> plain = Sequence(15, 0x80);
    const std::vector<uint8_t> encoded = Encode(cipher, plain);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(encoded[i], plain[i] ^ stream[i]);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(cipher.Feedback()[i], f[i] ^ stream[i]);
  }
}

// The MAC modes write nothing; their register ends where the matching coding mode leaves it
// for whole blocks (CBC-MAC is the last CBC block), and every byte of a final part counts.
TEST(TCipherModes, MacModes) {
  const std::vector<uint8_t> data = Sequence(37, 9);
  const struct {
    TCipherMode mac;
    TCipherMode coding;
  } pairs[] = {{cmCTSMAC, cmCTS}, {cmCBCMAC, cmCBC}, {cmCFBMAC, cmCFB}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(int{p.mac});
    NistCipher mac(p.mac);
    std::vector<uint8_t> untouched(data.size(), 0xEE);
    mac.EncodeBuffer(data.data(), untouched.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(untouched, std::vector<uint8_t>(data.size(), 0xEE));

    NistCipher macWhole(p.mac), coding(p.coding);
    macWhole.EncodeBuffer(data.data(), untouched.data(), 32);
    Encode(coding, std::vector<uint8_t>(data.begin(), data.begin() + 32));
    EXPECT_EQ(FeedbackOf(macWhole), FeedbackOf(coding));

    NistCipher decodingMac(p.mac);
    decodingMac.DecodeBuffer(data.data(), untouched.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(FeedbackOf(decodingMac), FeedbackOf(mac));

    std::vector<uint8_t> changed = data;
    changed.back() ^= 1;
    NistCipher other(p.mac);
    other.EncodeBuffer(changed.data(), untouched.data(), static_cast<int32_t>(changed.size()));
    EXPECT_NE(FeedbackOf(other), FeedbackOf(mac));
  }
  NistCipher cbcMac(cmCBCMAC);
  std::vector<uint8_t> sink(32);
  cbcMac.EncodeBuffer(kNistPlain.data(), sink.data(), 32);
  EXPECT_EQ(FeedbackOf(cbcMac), "5086cb9b507219ee95db113a917678b2");
}

TEST(TCipherModes, ModeValues) {
  EXPECT_EQ(int{cmCTS}, 0);
  EXPECT_EQ(int{cmCBC}, 1);
  EXPECT_EQ(int{cmCFB}, 2);
  EXPECT_EQ(int{cmOFB}, 3);
  EXPECT_EQ(int{cmECB}, 4);
  EXPECT_EQ(int{cmCTSMAC}, 5);
  EXPECT_EQ(int{cmCBCMAC}, 6);
  EXPECT_EQ(int{cmCFBMAC}, 7);
}

}  // namespace
}  // namespace vm
