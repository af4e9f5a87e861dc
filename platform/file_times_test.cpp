#include "platform/file_times.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/file_attributes.h"
#include "platform/os_error.h"

namespace vm::platform {
namespace {

namespace fs = std::filesystem;

class FileMetadataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vmtimes-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name) {
    std::ofstream(dir_ + name) << name;
    return dir_ + name;
  }
  std::string dir_;
};

TEST_F(FileMetadataTest, TimesCopyToTheNanosecond) {
  const std::string from = Write("from");
  const std::string to = Write("to");
  // Before the epoch too, where the split into seconds and nanoseconds turns negative.
  for (const FileTimes times :
       {FileTimes{1234567890123456789, 987654321987654321}, FileTimes{-1500000001, -2}}) {
    SetFileTimes(from, times);
    CopyFileTimes(from, to);
    const FileTimes copied = GetFileTimes(to);
    EXPECT_EQ(copied.lastAccessNs, times.lastAccessNs);
    EXPECT_EQ(copied.lastWriteNs, times.lastWriteNs);
  }
  EXPECT_THROW(CopyFileTimes(dir_ + "missing", to), OsError);
  EXPECT_THROW(SetFileTimes(dir_ + "missing", {}), OsError);
}

TEST_F(FileMetadataTest, AttributesAndKinds) {
  const std::string file = Write("file");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
  ClearFileAttributes(file);
  MakeExecutable(file);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::owner_exec | fs::perms::group_read |
                                                fs::perms::group_exec);
  EXPECT_TRUE(IsRegularFile(file));
  EXPECT_FALSE(IsFolder(file));
  EXPECT_TRUE(IsFolder(dir_));
  EXPECT_FALSE(IsRegularFile(dir_));
  EXPECT_FALSE(IsRegularFile(dir_ + "missing"));
  EXPECT_THROW(ClearFileAttributes(dir_ + "missing"), OsError);
}

}  // namespace
}  // namespace vm::platform
