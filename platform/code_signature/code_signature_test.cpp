#include "platform/code_signature/code_signature.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/code_signature/release_signing.h"
#include "platform/test_environment.h"

namespace vm::platform {
namespace {

class CodeSignatureTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    program_ = std::string(std::getenv("TMPDIR")) + "/program.run";
    Write(program_, std::string(100000, 'p') + "end");
    keys_ = *MakeKeyPair();
    publisherHex_ = ToHex(keys_.publicKey.data(), keys_.publicKey.size());
  }

  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  void WriteSignature(const SecretBytes& key) {
    const std::optional<Signature> signature = SignFile(program_, key, nullptr);
    ASSERT_TRUE(signature);
    Write(program_ + ".sig", std::string(signature->begin(), signature->end()));
  }
  bool Verify(std::string_view publisher, std::string* error = nullptr) {
    return VerifyProgramSignature(program_, program_ + ".sig", publisher, error);
  }

  std::string program_;
  KeyPair keys_;
  std::string publisherHex_;
};

TEST_F(CodeSignatureTest, AcceptsOnlyThePublishersSignatureOfTheUnchangedFile) {
  WriteSignature(keys_.secretKey);
  std::string error;
  EXPECT_TRUE(Verify(publisherHex_, &error)) << error;

  // Upper-case digits name the same key.
  std::string upper = publisherHex_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(Verify(upper));

  Write(program_, std::string(100000, 'p') + "enD");
  EXPECT_FALSE(Verify(publisherHex_, &error));
  EXPECT_NE(error.find("not the publisher's"), std::string::npos) << error;
}

TEST_F(CodeSignatureTest, RefusesAnotherKeysSignature) {
  WriteSignature(MakeKeyPair()->secretKey);
  EXPECT_FALSE(Verify(publisherHex_));
}

TEST_F(CodeSignatureTest, RefusesMissingOrMisshapenSignatureFiles) {
  WriteSignature(keys_.secretKey);
  const std::string good = vm::testing::ReadWholeFile(program_ + ".sig");
  for (const std::string& bytes : {good.substr(0, 63), good + "x", std::string()}) {
    Write(program_ + ".sig", bytes);
    EXPECT_FALSE(Verify(publisherHex_)) << bytes.size() << " bytes";
  }
  std::filesystem::remove(program_ + ".sig");
  std::string error;
  EXPECT_FALSE(Verify(publisherHex_, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(CodeSignatureTest, RefusesEverythingWithoutAUsablePublisherKey) {
  WriteSignature(keys_.secretKey);
  for (const std::string& key :
       {std::string(), publisherHex_.substr(1), publisherHex_ + "00", std::string(64, 'g')}) {
    EXPECT_FALSE(Verify(key)) << key;
  }
}

TEST(ReleaseSigningTest, KeysSurviveTheirHexForm) {
  const KeyPair pair = *MakeKeyPair();
  const std::string secretHex =
      ToHex(reinterpret_cast<const unsigned char*>(pair.secretKey.data()), pair.secretKey.size());
  const std::optional<SecretBytes> secret = SecretKeyFromHex(secretHex);
  ASSERT_TRUE(secret);
  EXPECT_EQ(PublicKeyOf(*secret), pair.publicKey);
  EXPECT_EQ(PublicKeyFromHex(ToHex(pair.publicKey.data(), pair.publicKey.size())), pair.publicKey);
  EXPECT_FALSE(SecretKeyFromHex(secretHex.substr(2)));
}

}  // namespace
}  // namespace vm::platform
