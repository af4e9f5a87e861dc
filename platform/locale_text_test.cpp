#include "platform/locale_text.h"

#include <gtest/gtest.h>

namespace vm::platform {
namespace {

TEST(LocaleTextTest, DecodesTheCharacterSetAndReplacesWhatIsNotInIt) {
  const std::string replacement = "\xEF\xBF\xBD";
  const struct {
    const char* bytes;
    const char* charset;
    std::string utf8;
  } cases[] = {
      {"Gr\xF6\xDF"
       "e",
       "ISO-8859-1",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"\x80 5", "WINDOWS-1252", "\xE2\x82\xAC 5"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e",
       "UTF-8",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"a\xF6z", "UTF-8", "a" + replacement + "z"},
      {"cut \xC3", "UTF-8", "cut " + replacement},
      {"a\xF6z", "NO-SUCH-CHARSET", "a" + replacement + "z"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToUtf8(c.bytes, c.charset), c.utf8) << c.bytes;
  // Longer than one conversion buffer.
  EXPECT_EQ(TextToUtf8(std::string(10000, '\xF6'), "ISO-8859-1").size(), 20000u);
}

}  // namespace
}  // namespace vm::platform
