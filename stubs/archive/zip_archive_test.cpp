#include "stubs/archive/zip_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "stubs/archive/testing/zip_builder.h"
#include "stubs/common/testing/sfx_fixture.h"

namespace vm::stubs {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;
using testing::WriteZip;
using testing::ZipItem;

struct Skipped {
  std::string name;
  SkipReason reason;
};

class ZipArchiveTest : public ::testing::Test {
 protected:
  // Extracts every entry that has a file name.
  int ExtractAll(ExtractOptions options, std::vector<Skipped>* skipped = nullptr) {
    std::vector<int64_t> all;
    for (const ZipEntry& e : zip.entries())
      if (!e.fileName.empty()) all.push_back(e.index);
    return zip.Extract(all, options, nullptr, [&](const ZipEntry& e, SkipReason r) {
      if (skipped) skipped->push_back({e.storedName, r});
    });
  }
  ExtractOptions Into(const std::string& folder) {
    ExtractOptions o;
    o.destination = folder;
    return o;
  }
  // Every entry below `folder`, files and folders, as relative paths.
  std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      names.push_back(e.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder dir;
  ZipArchive zip;
  const std::time_t old_ = std::time(nullptr) - 86400 * 10;
};

TEST_F(ZipArchiveTest, ListsEntriesSortedByName) {
  WriteZip(dir / "a.zip", {{"zeta.txt", "z", old_},
                           {"docs/", "", old_},
                           {"docs/b.txt", "bb", old_},
                           {"Alpha.txt", "a", old_}});
  ASSERT_TRUE(zip.Open(dir / "a.zip"));
  std::vector<std::string> names, files, folders;
  for (const ZipEntry& e : zip.entries()) {
    names.push_back(e.storedName);
    files.push_back(e.fileName);
    folders.push_back(e.folderPath);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha.txt", "docs/", "docs/b.txt", "zeta.txt"}));
  EXPECT_EQ(files, (std::vector<std::string>{"Alpha.txt", "", "b.txt", "zeta.txt"}));
  EXPECT_EQ(folders, (std::vector<std::string>{"", "docs/", "docs/", ""}));
  const ZipEntry* b = zip.Find(2);  // indices stay those of the archive
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->storedName, "docs/b.txt");
  EXPECT_EQ(b->size, 2);
  EXPECT_LE(std::abs(b->modified - old_), 2);
}

TEST_F(ZipArchiveTest, RefusesWhatIsNoArchive) {
  EXPECT_FALSE(zip.Open(dir / "missing.zip"));
  WriteText(dir / "text.zip", "this is not a zip archive at all");
  EXPECT_FALSE(zip.Open(dir / "text.zip"));
  EXPECT_FALSE(zip.isOpen());
}

TEST_F(ZipArchiveTest, ExtractsWithOrWithoutFoldersAndTimes) {
  WriteZip(dir / "a.zip", {{"top.txt", "top", old_},
                           {"docs/", "", old_},
                           {"docs/deep/inner.txt", "inner", old_},
                           {"run.sh", "#!/bin/sh\n", old_, 0100755}});
  ASSERT_TRUE(zip.Open(dir / "a.zip"));

  EXPECT_EQ(ExtractAll(Into(dir / "with")), 3);
  EXPECT_EQ(
      Tree(dir / "with"),
      (std::vector<std::string>{"docs", "docs/deep", "docs/deep/inner.txt", "run.sh", "top.txt"}));
  EXPECT_EQ(ReadText(dir / "with/docs/deep/inner.txt"), "inner");
  const auto t = fs::last_write_time(dir / "with/top.txt");
  const auto expected =
      fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(old_));
  EXPECT_LE(std::chrono::abs(t - expected), std::chrono::seconds(2));
  EXPECT_NE(fs::status(dir / "with/run.sh").permissions() & fs::perms::owner_exec, fs::perms::none);

  ExtractOptions flat = Into(dir / "flat");
  flat.recreateFolders = false;
  EXPECT_EQ(ExtractAll(flat), 3);
  EXPECT_EQ(Tree(dir / "flat"), (std::vector<std::string>{"inner.txt", "run.sh", "top.txt"}));
}

TEST_F(ZipArchiveTest, ReplacesOnlyOlderFilesWhenAskedTo) {
  WriteZip(dir / "a.zip", {{"older.txt", "from zip", old_}, {"newer.txt", "from zip", old_}});
  ASSERT_TRUE(zip.Open(dir / "a.zip"));
  WriteText(dir / "out/older.txt", "mine");
  WriteText(dir / "out/newer.txt", "mine");
  testing::SetAge(dir / "out/older.txt", 86400 * 20);
  testing::SetAge(dir / "out/newer.txt", 60);

  ExtractOptions ifNewer = Into(dir / "out");
  ifNewer.overwrite = OverwriteMode::kIfNewer;
  std::vector<Skipped> skipped;
  EXPECT_EQ(ExtractAll(ifNewer, &skipped), 1);
  EXPECT_EQ(ReadText(dir / "out/older.txt"), "from zip");
  EXPECT_EQ(ReadText(dir / "out/newer.txt"), "mine");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].name, "newer.txt");
  EXPECT_EQ(skipped[0].reason, SkipReason::kNotNewer);

  // kAsk asks once per existing file, whatever its age, and keeps what is declined.
  WriteText(dir / "out/older.txt", "mine");
  ExtractOptions ask = Into(dir / "out");
  ask.overwrite = OverwriteMode::kAsk;
  std::vector<std::string> asked;
  ask.confirmReplace = [&](const std::string& target) {
    asked.push_back(target);
    return target.ends_with("older.txt");
  };
  skipped.clear();
  EXPECT_EQ(ExtractAll(ask, &skipped), 1);
  EXPECT_EQ(asked, (std::vector<std::string>{dir / "out/newer.txt", dir / "out/older.txt"}));
  EXPECT_EQ(ReadText(dir / "out/older.txt"), "from zip");
  EXPECT_EQ(ReadText(dir / "out/newer.txt"), "mine");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].reason, SkipReason::kNotReplaced);

  EXPECT_EQ(ExtractAll(Into(dir / "out")), 2);  // kAlways
  EXPECT_EQ(ReadText(dir / "out/newer.txt"), "from zip");
}

TEST_F(ZipArchiveTest, HostileEntriesWriteNothingOutsideTheDestination) {
  fs::create_directories(dir / "outside");
  fs::create_directories(dir / "out");
  fs::create_directory_symlink(dir / "outside", dir / "out/linked");
  WriteZip(dir / "evil.zip", {{"../evil", "x"},
                              {"a/../../evil2", "x"},
                              {dir / "outside/absolute", "x"},
                              {"..\\evil3", "x"},
                              {"linked/through-link", "x"},  // a link in the destination leads out
                              {"link-entry", dir / "outside", 0, 0120777},
                              {"fine.txt", "ok"}});
  ASSERT_TRUE(zip.Open(dir / "evil.zip"));
  std::vector<Skipped> skipped;
  EXPECT_EQ(ExtractAll(Into(dir / "out"), &skipped), 1);
  EXPECT_EQ(skipped.size(), 6u);
  for (const Skipped& s : skipped) EXPECT_EQ(s.reason, SkipReason::kUnsafePath) << s.name;
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
  EXPECT_FALSE(fs::exists(dir / "evil"));
  EXPECT_FALSE(fs::exists(dir / "evil2"));
  EXPECT_EQ(Tree(dir / "out"), (std::vector<std::string>{"fine.txt", "linked"}));

  // Without folders a "../" entry would land inside, but a hostile name stays refused.
  ExtractOptions flat = Into(dir / "flat");
  flat.recreateFolders = false;
  skipped.clear();
  EXPECT_EQ(ExtractAll(flat, &skipped), 2);  // fine.txt and linked/through-link's file name
  EXPECT_EQ(Tree(dir / "flat"), (std::vector<std::string>{"fine.txt", "through-link"}));
}

TEST_F(ZipArchiveTest, ALinkOrAFolderAtTheTargetIsNotWrittenThrough) {
  WriteText(dir / "secret", "keep");
  fs::create_directories(dir / "out/name.txt");  // a folder where the file should go
  fs::create_symlink(dir / "secret", dir / "out/link.txt");
  WriteZip(dir / "a.zip", {{"link.txt", "overwrite?"}, {"name.txt", "x"}});
  ASSERT_TRUE(zip.Open(dir / "a.zip"));
  std::vector<Skipped> skipped;
  EXPECT_EQ(ExtractAll(Into(dir / "out"), &skipped), 0);
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_EQ(skipped[0].reason, SkipReason::kUnsafePath);
  EXPECT_EQ(skipped[1].reason, SkipReason::kWriteFailed);
  EXPECT_EQ(ReadText(dir / "secret"), "keep");
}

TEST_F(ZipArchiveTest, ADamagedEntryLeavesNoFile) {
  const std::string body(20000, 'q');
  WriteZip(dir / "a.zip", {{"good.txt", "good"}, {"bad.txt", body}});
  // Flip bytes inside the stored data of bad.txt (its local header comes second).
  std::string raw = ReadText(dir / "a.zip");
  const auto at = raw.find("bad.txt");
  ASSERT_NE(at, std::string::npos);
  for (size_t i = at + 12; i < at + 40 && i < raw.size(); ++i) raw[i] = static_cast<char>(~raw[i]);
  WriteText(dir / "a.zip", raw);
  ASSERT_TRUE(zip.Open(dir / "a.zip"));
  std::vector<Skipped> skipped;
  EXPECT_EQ(ExtractAll(Into(dir / "out"), &skipped), 1);
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].name, "bad.txt");
  EXPECT_EQ(skipped[0].reason, SkipReason::kDamaged);
  EXPECT_EQ(Tree(dir / "out"), std::vector<std::string>{"good.txt"});
}

TEST_F(ZipArchiveTest, ReportsProgressAndStopsWhenAsked) {
  const std::string body(3 << 20, 'p');
  WriteZip(dir / "a.zip", {{"one.bin", body}, {"two.bin", body}});
  ASSERT_TRUE(zip.Open(dir / "a.zip"));
  std::vector<int> seen;
  int count = zip.Extract(
      {0, 1}, Into(dir / "all"), [&](int p, bool&) { seen.push_back(p); }, nullptr);
  EXPECT_EQ(count, 2);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 100);

  count = zip.Extract(
      {0, 1}, Into(dir / "stopped"), [&](int p, bool& abort) { abort = p >= 25; }, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(fs::is_empty(dir / "stopped"));  // no half file, no temporary left
}

}  // namespace
}  // namespace vm::stubs
