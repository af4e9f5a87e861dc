#include "shellext/quoted_paths.h"

#include <gtest/gtest.h>

namespace vm::shellext {
namespace {

TEST(QuotedPathsTest, EachPathIsQuotedAndFollowedByOneBlank) {
  EXPECT_EQ(QuotedPathList({}), u"");
  EXPECT_EQ(QuotedPathList({u"C:\\report.pdf"}), u"\"C:\\report.pdf\" ");
  EXPECT_EQ(QuotedPathList({u"C:\\My Files\\a b.txt", u"D:\\Bericht M\u00e4rz.doc", u"E:\\x"}),
            u"\"C:\\My Files\\a b.txt\" \"D:\\Bericht M\u00e4rz.doc\" \"E:\\x\" ");
}

TEST(QuotedPathsTest, BackslashesBeforeTheClosingQuoteAreDoubled) {
  // As the Windows command-line parser reads them back: 2n backslashes before a quote are n.
  const struct {
    std::u16string path, quoted;
  } cases[] = {
      {u"D:\\", u"\"D:\\\\\" "},
      {u"\\\\server\\share\\", u"\"\\\\server\\share\\\\\" "},
      {u"C:\\a\\\\", u"\"C:\\a\\\\\\\\\" "},
      {u"C:\\in\\side", u"\"C:\\in\\side\" "},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedPathList({c.path}), c.quoted);
}

TEST(QuotedPathsTest, PathsLongerThan259CharactersAreCut) {
  const std::u16string exact(259, u'a');
  EXPECT_EQ(CutToMaxPath(exact), exact);
  EXPECT_EQ(CutToMaxPath(exact + u"bcd"), exact);
  EXPECT_EQ(QuotedPathList({exact + u"b", u"short"}), u"\"" + exact + u"\" \"short\" ");

  // A character outside the basic plane that would be cut in half is left out whole.
  const std::u16string before(258, u'a');
  EXPECT_EQ(CutToMaxPath(before + u"\U0001F512" + u"z"), before);
  EXPECT_EQ(CutToMaxPath(std::u16string(257, u'a') + u"\U0001F512z"),
            std::u16string(257, u'a') + u"\U0001F512");
}

}  // namespace
}  // namespace vm::shellext
