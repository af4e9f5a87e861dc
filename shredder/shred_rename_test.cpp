// The nine renames before a file or folder is deleted.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "shredder/file_shredder.h"
#include "shredder/shred_names.h"
#include "shredder/shred_test_support.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(ShredNames, MaskEveryCharacterButDots) {
  const struct {
    const char* name;
    char ch;
    const char* file;
    const char* folder;
  } cases[] = {
      {"report.final.txt", 'x', "xxxxxx.xxxxx.xxx", "xxxxxxxxxxxxxxxx"},
      {".hidden", '8', ".888888", "8888888"},
      {"a..b.", 'Z', "Z..Z.", "ZZZZZ"},
      {"noext", '0', "00000", "00000"},
      {"\xC3\xA9t\xC3\xA9.txt", 'y', "yyy.yyy", "yyyyyyy"},  // two-byte characters
      {"\xE2\x82\xAC\xF0\x9F\x94\x91", 'X', "XX", "XX"},     // three and four bytes
      {"\xFF\xC3", 'x', "xx", "xx"},  // bytes that start no whole character count singly
      {"", 'x', "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaskedFileName(c.name, c.ch), c.file) << c.name;
    EXPECT_EQ(MaskedFolderName(c.name, c.ch), c.folder) << c.name;
  }
}

TEST(FileShredder, RenamesThroughTheMaskedNamesSkippingTakenOnes) {
  TempFolder dir;
  dir.Write("report.final.txt", "secret contents");
  dir.Write("888888.88888.888", "an unrelated file");

  // The pump runs after every rename: note the shredded file's name and size each time.
  std::vector<std::pair<std::string, uintmax_t>> steps;
  TFileShredder shredder;
  shredder.SetSecurityLevel(slLower);
  shredder.SetPump([&] {
    for (const std::string& name : dir.Names()) {
      if (name == "888888.88888.888" || name == "report.final.txt") continue;
      if (steps.empty() || steps.back().first != name) {
        steps.emplace_back(name, fs::file_size(dir / name));
      }
    }
  });
  EXPECT_TRUE(shredder.RenameAndDeleteFile(dir / "report.final.txt"));

  const std::vector<std::pair<std::string, uintmax_t>> expected = {
      {"xxxxxx.xxxxx.xxx", 15}, {"yyyyyy.yyyyy.yyy", 15}, {"zzzzzz.zzzzz.zzz", 15},
      {"999999.99999.999", 15}, {"000000.00000.000", 15}, {"XXXXXX.XXXXX.XXX", 15},
      {"YYYYYY.YYYYY.YYY", 15}, {"ZZZZZZ.ZZZZZ.ZZZ", 15}};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(dir.Names(), std::set<std::string>{"888888.88888.888"});
  EXPECT_EQ(dir.Read("888888.88888.888"), "an unrelated file");
}

TEST(FileShredder, RenameAndDeleteFileWorksOnRelativeNamesAndReportsFailure) {
  TempFolder dir;
  dir.Write("ab", "1");
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  TFileShredder shredder;
  EXPECT_TRUE(shredder.RenameAndDeleteFile("ab"));
  EXPECT_FALSE(shredder.RenameAndDeleteFile("ab"));
  fs::current_path(previous);
  EXPECT_TRUE(dir.Names().empty());
}

TEST(FileShredder, DeleteFolderRemovesOnlyAnEmptyFolder) {
  TempFolder dir;
  fs::create_directory(dir / "my.dir");
  fs::create_directory(dir / "yyyyyy");  // taken: that step is skipped, the folder survives
  fs::create_directory(dir / "full");
  dir.Write("full/inside", "keep");
  fs::create_directory(dir / "empty-target");
  fs::create_symlink(dir / "empty-target", dir / "link");

  TFileShredder shredder;
  int pumps = 0;
  shredder.SetPump([&] { ++pumps; });
  EXPECT_TRUE(shredder.DeleteFolder(dir / "my.dir/"));
  EXPECT_EQ(pumps, 9);
  EXPECT_FALSE(shredder.DeleteFolder(dir / "full"));
  EXPECT_FALSE(shredder.DeleteFolder(dir / "link"));
  EXPECT_FALSE(shredder.DeleteFolder(dir / "missing"));
  EXPECT_EQ(pumps, 9);  // the refusals renamed nothing

  EXPECT_EQ(dir.Names(), (std::set<std::string>{"yyyyyy", "full", "empty-target", "link"}));
  EXPECT_EQ(dir.Read("full/inside"), "keep");
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
}

}  // namespace
}  // namespace vm
