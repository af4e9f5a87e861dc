#include "platform/password.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vm::platform {
namespace {

TEST(PasswordBytes, AsciiPasswordIsItsOwnBytesWithOneCandidate) {
  auto bytes = PasswordBytesForEncryption("secret 123");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->str(), "secret 123");
  const auto candidates = PasswordBytesForDecryption("secret 123");
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].str(), "secret 123");
}

TEST(PasswordBytes, NonAsciiPasswordAlsoTriesWindows1252) {
  // Under the test's UTF-8 (or plain ASCII, treated as UTF-8) locale the first candidate keeps
  // the UTF-8 bytes; the second is the Western Windows form a container from elsewhere may use.
  const std::string text =
      "Gr\xC3\xBC\xC3\x9F"
      "e";  // "Grüße"
  const auto candidates = PasswordBytesForDecryption(text);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0].str(), text);
  EXPECT_EQ(candidates[1].str(),
            "Gr\xFC\xDF"
            "e");
}

TEST(PasswordBytes, EmptyTextGivesEmptyBytes) {
  auto bytes = PasswordBytesForEncryption("");
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(bytes->empty());
}

TEST(PasswordBytes, UnrepresentableCharacterIsRefusedForEncryptionButReplacedForDecryption) {
  const std::string text = "pay \xE2\x82\xAC 5";  // the euro sign is not in Latin-1
  EXPECT_FALSE(PasswordBytesInCharset(text, "ISO-8859-1", false));
  auto replaced = PasswordBytesInCharset(text, "ISO-8859-1", true);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->str(), "pay ? 5");
  auto western = PasswordBytesInCharset(text, "WINDOWS-1252", false);
  ASSERT_TRUE(western);
  EXPECT_EQ(western->str(), "pay \x80 5");
}

TEST(PasswordBytes, ATextCutInsideACharacterStillGivesACandidate) {
  const std::string cut = "abc\xC3";  // the first byte of a two-byte character, then the end
  auto replaced = PasswordBytesInCharset(cut, "UTF-8", true);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->str(), "abc?");
  EXPECT_FALSE(PasswordBytesInCharset(cut, "UTF-8", false));
  EXPECT_FALSE(PasswordBytesForDecryption(cut).empty());
}

// Whatever the locale, a container from a Windows system (code page 1252) and one from a UTF-8
// system both decode.
TEST(PasswordBytes, NonAsciiPasswordTriesTheWesternAndTheUtf8FormOnce) {
  const std::string text = "Kennwort \xC3\xA4\xC3\xB6";  // "Kennwort äö"
  const auto candidates = PasswordBytesForDecryption(text);
  std::vector<std::string> forms;
  for (const SecretBytes& c : candidates) forms.push_back(c.str());
  EXPECT_EQ(std::count(forms.begin(), forms.end(), text), 1);
  EXPECT_EQ(std::count(forms.begin(), forms.end(), "Kennwort \xE4\xF6"), 1);
  EXPECT_EQ(forms.size(), 2u);
}

}  // namespace
}  // namespace vm::platform
