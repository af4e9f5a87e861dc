#include "app/zip_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>

#include "app/batch_test_support.h"

namespace vm {
namespace {

using testing_support::BatchFixture;

class ZipBuilderTest : public BatchFixture {
 protected:
  std::vector<std::string> Names(const std::string& zipPath) {
    std::vector<std::string> names;
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
    EXPECT_NE(archive, nullptr);
    if (!archive) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
      names.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    }
    zip_discard(archive);
    return names;
  }
};

TEST_F(ZipBuilderTest, AFolderRowBringsItsWholeTreeWithoutFollowingLinks) {
  Write("tree/.config/settings", "hidden");
  Write("tree/sub/deeper/file.txt", "deep");
  std::filesystem::create_directories(Path("tree/empty"));
  std::filesystem::create_directory_symlink(Path("tree"), Path("tree/sub/loop"));
  TZipBuilder builder;
  builder.AddPath(Path("tree"));
  std::string error;
  ASSERT_EQ(builder.Zip(Path("out.zip"), {}, &error), TZipOutcome::kDone) << error;

  const std::string base = Path("tree/").substr(1);
  std::vector<std::string> names = Names(Path("out.zip"));
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (const char* relative : {"", ".config/", ".config/settings", "empty/", "sub/", "sub/deeper/",
                               "sub/deeper/file.txt"}) {
    expected.push_back(base + relative);
  }
  // The folders above the tree are in the archive too.
  for (std::size_t slash = 0; (slash = base.find('/', slash)) < base.size() - 1; ++slash) {
    expected.push_back(base.substr(0, slash + 1));
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST_F(ZipBuilderTest, UnreadableFilesAskAndAreLeftOutOnNo) {
  const std::string locked = Write("locked.txt", "no access");
  const std::string fine = Write("fine.txt", "fine");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  if (std::ifstream(locked).good()) GTEST_SKIP() << "running with rights that ignore permissions";
  TZipBuilder builder;
  builder.AddPath(locked);
  builder.AddPath(fine);
  std::vector<std::string> asked;
  TZipEvents events;
  events.OnSkippingFile = [&](const std::string& path) {
    asked.push_back(path);
    if (asked.size() == 2) std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    return asked.size() < 3;  // retry twice; the second retry finds it readable
  };
  std::string error;
  ASSERT_EQ(builder.Zip(Path("out.zip"), events, &error), TZipOutcome::kDone) << error;
  EXPECT_EQ(asked, (std::vector<std::string>{locked, locked}));
  EXPECT_EQ(builder.SkippedFiles(), 0);
  const std::vector<std::string> names = Names(Path("out.zip"));
  EXPECT_NE(std::find(names.begin(), names.end(), locked.substr(1)), names.end());
}

TEST_F(ZipBuilderTest, NothingToArchiveFailsWithoutAFile) {
  TZipBuilder builder;
  builder.AddPath(Path("missing"));
  std::string error;
  EXPECT_EQ(builder.Zip(Path("out.zip"), {}, &error), TZipOutcome::kFailed);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Exists(Path("out.zip")));
  int64_t count = 0;
  EXPECT_EQ(CheckZipArchive(Path("out.zip"), {}, &count, &error), TZipOutcome::kFailed);
  Write("not.zip", "this is no ZIP file at all");
  EXPECT_EQ(CheckZipArchive(Path("not.zip"), {}, &count, &error), TZipOutcome::kFailed);
}

}  // namespace
}  // namespace vm
