#include "stubs/archive/entry_path.h"

#include <gtest/gtest.h>

namespace vm::stubs {
namespace {

using Components = std::vector<std::string>;

TEST(EntryPath, KeepsNamesInsideTheDestination) {
  const struct {
    const char* name;
    Components components;
  } cases[] = {
      {"report.pdf", {"report.pdf"}},
      {"docs/2024/report.pdf", {"docs", "2024", "report.pdf"}},
      {"docs\\2024\\report.pdf", {"docs", "2024", "report.pdf"}},
      {"./docs//report.pdf", {"docs", "report.pdf"}},
      {"docs/", {"docs"}},
      {"..report", {"..report"}},  // only a whole ".." component climbs
      {"a/...", {"a", "..."}},
  };
  for (const auto& c : cases) {
    const auto got = SafeEntryComponents(c.name);
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(*got, c.components) << c.name;
  }
}

TEST(EntryPath, RefusesNamesThatCouldLeaveIt) {
  for (const char* name : {"../evil", "a/../../evil", "a/..", "..", "/tmp/evil", "\\evil",
                           "..\\evil", "a\\..\\..\\evil", "C:evil", "c:\\windows\\evil",
                           "//host/share/evil", "", ".", "./", "//"}) {
    EXPECT_FALSE(SafeEntryComponents(name).has_value()) << name;
  }
}

TEST(EntryPath, SplitsFileNameAndFolder) {
  const struct {
    const char* name;
    const char* file;
    const char* folder;
  } cases[] = {
      {"report.pdf", "report.pdf", ""},
      {"docs/2024/report.pdf", "report.pdf", "docs/2024/"},
      {"docs\\report.pdf", "report.pdf", "docs/"},
      {"docs/", "", "docs/"},  // a folder entry has no file name
  };
  for (const auto& c : cases) {
    const EntryNameParts parts = SplitEntryName(c.name);
    EXPECT_EQ(parts.fileName, c.file) << c.name;
    EXPECT_EQ(parts.folderPath, c.folder) << c.name;
  }
}

}  // namespace
}  // namespace vm::stubs
