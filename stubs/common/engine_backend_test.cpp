#include "stubs/common/engine_backend.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/exception.h"
#include "platform/output_file.h"
#include "stubs/common/testing/sfx_fixture.h"

namespace vm::stubs {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;

class EngineBackendTest : public ::testing::Test {
 protected:
  ScratchFolder dir;
  int pumps = 0;
  EngineBackend engine{[this] { ++pumps; }};
};

TEST_F(EngineBackendTest, CopiesAndDecodesThePayloadOfAProgram) {
  WriteText(dir / "report.doc", "quarterly figures\n");
  testing::MakeSelfExtracting(dir / "report.doc", dir / "report.doc.run", "pässwort",
                              dir / "tmp.vma");
  ASSERT_TRUE(engine.CopyPayload(dir / "report.doc.run", dir / "copy.vma"));
  EXPECT_TRUE(engine.IsEncryptedFile(dir / "copy.vma"));

  EXPECT_THROW(engine.Decode(dir / "copy.vma", dir / "out", "passwort", nullptr), Exception);
  EXPECT_FALSE(fs::exists(dir / "out"));

  // A caller that stops the decode by throwing from the progress callback keeps the file that
  // stood at the target, and no partial output is left beside it.
  struct Stop {};
  WriteText(dir / "out", "mine");
  EXPECT_THROW(
      engine.Decode(dir / "copy.vma", dir / "out", "pässwort", [](int, bool&) { throw Stop{}; }),
      Stop);
  EXPECT_EQ(ReadText(dir / "out"), "mine");
  for (const auto& entry : fs::directory_iterator(dir.str()))
    EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos);

  std::vector<int> percents;
  engine.Decode(dir / "copy.vma", dir / "out", "pässwort",
                [&](int p, bool&) { percents.push_back(p); });
  EXPECT_EQ(ReadText(dir / "out"), "quarterly figures\n");
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
}

TEST_F(EngineBackendTest, AProgramWithoutPayloadGivesFalse) {
  testing::WriteStubImage(dir / "stub.run");
  EXPECT_FALSE(engine.CopyPayload(dir / "stub.run", dir / "copy.vma"));
  EXPECT_FALSE(engine.CopyPayload(dir / "missing.run", dir / "copy.vma"));
  WriteText(dir / "plain.txt", "not a container");
  EXPECT_FALSE(engine.IsEncryptedFile(dir / "plain.txt"));
  EXPECT_FALSE(engine.IsEncryptedFile(dir / "missing"));
}

TEST_F(EngineBackendTest, ThePayloadCopyHasNoNameThatAKillCouldLeave) {
  WriteText(dir / "f", "x");
  testing::MakeSelfExtracting(dir / "f", dir / "f.run", "pw", dir / "tmp.vma");
  for (const bool namedOnly : {false, true}) {
    SCOPED_TRACE(namedOnly ? "without unnamed files" : "with unnamed files");
    platform::UseNamedTemporaryFilesOnly(namedOnly);
    fs::create_directories(dir / "temp");
    const std::string copy = dir / "temp/f.vma";
    ASSERT_TRUE(engine.CopyPayload(dir / "f.run", copy));
    // Without unnamed files only a journaled temporary name stands in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "temp"))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), namedOnly ? 1u : 0u);
    if (namedOnly) {
      EXPECT_EQ(names[0].rfind("f.vma.part-", 0), 0u) << names[0];
    }
    EXPECT_TRUE(engine.FileExists(copy));
    EXPECT_TRUE(engine.IsEncryptedFile(copy));
    engine.Decode(copy, dir / "out", "pw", nullptr);
    EXPECT_EQ(ReadText(dir / "out"), "x");
    EXPECT_TRUE(engine.DeleteFile(copy));
    EXPECT_FALSE(engine.FileExists(copy));
    EXPECT_TRUE(fs::is_empty(dir / "temp"));
    fs::remove(dir / "out");
  }
  platform::UseNamedTemporaryFilesOnly(false);
}

TEST_F(EngineBackendTest, ALinkAtThePayloadCopysNameIsNeitherFollowedNorRead) {
  WriteText(dir / "victim", "keep me");
  fs::create_symlink(dir / "victim", dir / "copy.vma");
  WriteText(dir / "f", "x");
  testing::MakeSelfExtracting(dir / "f", dir / "f.run", "pw", dir / "tmp.vma");
  ASSERT_TRUE(engine.CopyPayload(dir / "f.run", dir / "copy.vma"));
  EXPECT_TRUE(engine.IsEncryptedFile(dir / "copy.vma"));  // the copy, not the victim
  EXPECT_TRUE(engine.DeleteFile(dir / "copy.vma"));
  EXPECT_EQ(ReadText(dir / "victim"), "keep me");
}

TEST_F(EngineBackendTest, DeletesReadOnlyFilesAndShredsWithThePump) {
  WriteText(dir / "ro", "data");
  fs::permissions(dir / "ro", fs::perms::owner_read);
  EXPECT_TRUE(engine.DeleteFile(dir / "ro"));
  EXPECT_FALSE(fs::exists(dir / "ro"));
  EXPECT_TRUE(engine.DeleteFile(dir / "never-was"));

  WriteText(dir / "secret", std::string(10000, 's'));
  fs::permissions(dir / "secret", fs::perms::owner_read);  // made read-only while it was open
  int last = -1;
  EXPECT_TRUE(engine.ShredFile(dir / "secret", [&](int permille) { last = permille; }));
  EXPECT_FALSE(fs::exists(dir / "secret"));
  EXPECT_EQ(last, 1000);
  EXPECT_GT(pumps, 0);
}

TEST_F(EngineBackendTest, FoldersAndTimes) {
  const std::string deep = dir / "a/b/c";
  EXPECT_FALSE(engine.FolderExists(deep));
  EXPECT_TRUE(engine.CreateFolders(deep));
  EXPECT_TRUE(engine.FolderExists(deep));

  WriteText(dir / "from", "1");
  WriteText(dir / "to", "2");
  testing::SetAge(dir / "from", 86400 * 3);
  engine.CopyFileTimes(dir / "from", dir / "to");
  EXPECT_EQ(fs::last_write_time(dir / "to"), fs::last_write_time(dir / "from"));
}

}  // namespace
}  // namespace vm::stubs
