#include "app/copy_layout.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(CopyLayoutTest, CopiesKeepTheFoldersBelowTheDeepestSharedOne) {
  const struct {
    const char* what;
    std::vector<std::string> folders;
    std::vector<std::string> expected;
  } kCases[] = {
      {"one folder lies flat", {"/d/", "/d/"}, {"/out/", "/out/"}},
      {"two folders side by side", {"/d/a/", "/d/b/"}, {"/out/a/", "/out/b/"}},
      {"a name that begins another one", {"/d/a/", "/d/ab/"}, {"/out/a/", "/out/ab/"}},
      {"a folder and one deep below it", {"/d/", "/d/x/y/"}, {"/out/", "/out/x/y/"}},
      {"nothing shared but the root", {"/a/", "/b/c/"}, {"/out/a/", "/out/b/c/"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<TFileEntry> rows;
    for (const std::string& folder : c.folders) rows.push_back({folder, "same.txt"});
    const TCopyLayout layout(rows, "/out");  // without its trailing "/"
    std::vector<std::string> got;
    for (const TFileEntry& row : rows) got.push_back(layout.FolderFor(row));
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace vm
