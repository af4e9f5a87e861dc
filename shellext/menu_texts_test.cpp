#include "shellext/menu_texts.h"

#include <gtest/gtest.h>

namespace vm::shellext {
namespace {

TEST(MenuTextsTest, ValueNamesAreNumberedFromOne) {
  EXPECT_EQ(ShellTextValueName(ShellText::kCommand), "ShellLangStr1");
  EXPECT_EQ(ShellTextValueName(ShellText::kHelp), "ShellLangStr2");
}

TEST(MenuTextsTest, TheFiveGermanLanguagesGetGermanTextsAndEveryOtherEnglish) {
  struct Case {
    uint16_t languageId;
    bool german;
  };
  const Case cases[] = {
      {0x0407, true},  {0x0807, true},  {0x0C07, true},  {0x1007, true},
      {0x1407, true},  {0x0007, false}, {0x1807, false}, {0x0409, false},
      {0x0809, false}, {0x040C, false}, {0x0000, false}, {0xFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.languageId);
    EXPECT_EQ(TextOrBuiltIn(ShellText::kCommand, std::optional<std::string>(), c.languageId),
              c.german ? "Verschl\u00fcsseln mit Vaultmere" : "Encrypt with Vaultmere");
    EXPECT_EQ(TextOrBuiltIn(ShellText::kHelp, std::optional<std::string>(), c.languageId),
              c.german ? "Dateien verschl\u00fcsseln mit Quillon Vaultmere."
                       : "Encrypt files with Quillon Vaultmere.");
  }
}

TEST(MenuTextsTest, AStoredTextWinsUnlessItIsEmpty) {
  using Text = std::optional<std::string>;
  EXPECT_EQ(TextOrBuiltIn(ShellText::kCommand, Text("Chiffrer"), 0x0407), "Chiffrer");
  EXPECT_EQ(TextOrBuiltIn(ShellText::kCommand, Text(""), 0x0409), "Encrypt with Vaultmere");
  using Wide = std::optional<std::u16string>;
  EXPECT_EQ(TextOrBuiltIn(ShellText::kHelp, Wide(u"Aide \u00e9"), 0x0409), u"Aide \u00e9");
  EXPECT_EQ(TextOrBuiltIn(ShellText::kCommand, Wide(u""), 0x0C07),
            u"Verschl\u00fcsseln mit Vaultmere");
  EXPECT_EQ(TextOrBuiltIn(ShellText::kHelp, Wide(), 0x0409),
            u"Encrypt files with Quillon Vaultmere.");
}

TEST(MenuTextsTest, Utf8BecomesUtf16) {
  EXPECT_EQ(Utf8ToUtf16("a\u00e4\u20ac\U0001F512"), u"a\u00e4\u20ac\U0001F512");
}

TEST(MenuTextsTest, CopyCutsToTheBufferWithItsZero) {
  const std::u16string help = u"Encrypt files with Quillon Vaultmere.";
  struct Case {
    std::size_t size;
    std::u16string expected;
  };
  const Case cases[] = {
      {10, u"Encrypt f"},      {1, u""},    {help.size(), help.substr(0, help.size() - 1)},
      {help.size() + 1, help}, {200, help},
  };
  for (const Case& c : cases) {
    std::u16string buffer(210, u'#');
    CopyWithZero(help, buffer.data(), c.size);
    EXPECT_EQ(buffer.substr(0, c.expected.size() + 2), c.expected + u'\0' + u'#')
        << "size " << c.size;
  }
  std::u16string untouched(4, u'#');
  CopyWithZero(help, untouched.data(), 0);
  EXPECT_EQ(untouched, u"####");
}

}  // namespace
}  // namespace vm::shellext
