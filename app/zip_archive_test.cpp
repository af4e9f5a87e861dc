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

  std::vector<std::string> names = Names(Path("out.zip"));
  std::sort(names.begin(), names.end());
  // The folder row is the top entry; nothing of the path above it is stored.
  EXPECT_EQ(names, (std::vector<std::string>{"tree/", "tree/.config/", "tree/.config/settings",
                                             "tree/empty/", "tree/sub/", "tree/sub/deeper/",
                                             "tree/sub/deeper/file.txt"}));
}

// The names start at the deepest folder every row lies in, with that folder's own name, so the
// sender's account and folders above it stay private.
TEST_F(ZipBuilderTest, NamesStartAtTheDeepestFolderTheRowsShare) {
  Write("home/user/p/a/x.txt", "x");
  Write("home/user/p/b/y.txt", "y");
  Write("home/user/work/reports/f1.txt", "f");
  const struct {
    std::vector<std::string> rows;
    std::vector<std::string> names;
  } cases[] = {
      {{"home/user/p/a", "home/user/p/b/y.txt"}, {"p/", "p/a/", "p/a/x.txt", "p/b/", "p/b/y.txt"}},
      {{"home/user/work/reports/f1.txt"}, {"reports/", "reports/f1.txt"}},
      {{"home/user/p/a/x.txt", "home/user/work/reports/f1.txt"},
       {"user/", "user/p/", "user/p/a/", "user/p/a/x.txt", "user/work/", "user/work/reports/",
        "user/work/reports/f1.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows.front());
    TZipBuilder builder;
    for (const std::string& row : c.rows) builder.AddPath(Path(row));
    std::string error;
    ASSERT_EQ(builder.Zip(Path("out.zip"), {}, &error), TZipOutcome::kDone) << error;
    std::vector<std::string> names = Names(Path("out.zip"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(ZipBuilderTest, ACancelStopsWithinTheFileBeingPacked) {
  Write("big.bin", std::string(64 << 20, 'z'));
  Write("small.txt", "small");
  TZipBuilder builder;
  builder.AddPath(Path("big.bin"));
  builder.AddPath(Path("small.txt"));
  bool cancelled = false;
  int lastPercent = 0;
  TZipEvents events;
  events.OnFilePercentDone = [&](int percent) {
    lastPercent = percent;
    if (percent > 0) cancelled = true;
  };
  events.Cancelled = [&] { return cancelled; };
  std::string error;
  EXPECT_EQ(builder.Zip(Path("out.zip"), events, &error), TZipOutcome::kCancelled);
  EXPECT_LT(lastPercent, 10);
  EXPECT_FALSE(Exists(Path("out.zip")));
  // Nothing of the cancelled archive remains beside it either.
  for (const auto& entry : std::filesystem::directory_iterator(Path(""))) {
    EXPECT_EQ(entry.path().filename().string().rfind("out.zip", 0), std::string::npos)
        << entry.path();
  }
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
  // Both rows lie in the test's folder, whose name is the top entry.
  const std::string top = std::filesystem::path(Path("")).parent_path().filename().string();
  EXPECT_NE(std::find(names.begin(), names.end(), top + "/locked.txt"), names.end());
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
