#include "platform/shred_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os_error.h"

namespace vm::platform {
namespace {

namespace fs = std::filesystem;

class ShredIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vm-shred-io-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(Path(name), std::ios::binary) << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
};

// Runs `open` and returns the errno of the OsError it raised, or 0 when it raised none.
template <typename F>
int OsErrorOf(F open) {
  try {
    open();
  } catch (const OsError& e) {
    return e.ErrorCode();
  }
  return 0;
}

#ifndef _WIN32  // named pipes are this system's
TEST_F(ShredIoTest, LookUpEntryReportsKindAndSizeWithoutFollowingLinks) {
  Write("file", "12345");
  fs::create_directory(Path("dir"));
  fs::create_symlink(Path("file"), Path("link"));
  fs::create_symlink(Path("gone"), Path("dangling"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);

  const struct {
    const char* name;
    EntryKind kind;
  } cases[] = {{"file", EntryKind::kRegular},
               {"dir", EntryKind::kDirectory},
               {"link", EntryKind::kSymlink},
               {"dangling", EntryKind::kSymlink},
               {"fifo", EntryKind::kOther}};
  for (const auto& c : cases) {
    const auto entry = LookUpEntry(Path(c.name));
    ASSERT_TRUE(entry.has_value()) << c.name;
    EXPECT_EQ(entry->kind, c.kind) << c.name;
  }
  EXPECT_EQ(LookUpEntry(Path("file"))->size, 5);
  EXPECT_FALSE(LookUpEntry(Path("missing")).has_value());
  EXPECT_FALSE(LookUpEntry(Path("file/below-a-file")).has_value());
}

TEST_F(ShredIoTest, OpenRefusesEverythingButAnExistingRegularFile) {
  Write("target", "keep me");
  fs::create_symlink(Path("target"), Path("link"));
  fs::create_directory(Path("dir"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);  // opening it for writing would block

  const struct {
    const char* name;
    int error;
  } cases[] = {{"link", ELOOP}, {"dir", EISDIR}, {"fifo", EINVAL}, {"missing", ENOENT}};
  for (const auto& c : cases) {
    EXPECT_EQ(OsErrorOf([&] { ShredFile::Open(Path(c.name)); }), c.error) << c.name;
  }
  EXPECT_EQ(Read("target"), "keep me");
  EXPECT_TRUE(fs::is_symlink(Path("link")));
  EXPECT_FALSE(fs::exists(Path("missing")));
}
#endif

TEST_F(ShredIoTest, WritesAlignedAndUnalignedBuffersAndTruncates) {
  Write("f", "x");
  ShredFile file = ShredFile::Open(Path("f"));
  ASSERT_TRUE(file.valid());

  void* aligned = ::operator new(2 * kShredAlignment, std::align_val_t{kShredAlignment});
  std::memset(aligned, 0xAB, 2 * kShredAlignment);
  EXPECT_EQ(file.WriteAt(kShredAlignment, aligned, kShredAlignment), 0);
  // An odd offset and length cannot bypass the cache; the write must still land.
  const char tail[] = "tail";
  EXPECT_EQ(file.WriteAt(2 * kShredAlignment + 3, tail, 4), 0);
  ::operator delete(aligned, std::align_val_t{kShredAlignment});

  const std::string content = Read("f");
  ASSERT_EQ(content.size(), 2 * kShredAlignment + 7);
  EXPECT_EQ(content[0], 'x');
  EXPECT_EQ(content.substr(kShredAlignment, kShredAlignment), std::string(kShredAlignment, '\xAB'));
  EXPECT_EQ(content.substr(2 * kShredAlignment + 3), "tail");

  EXPECT_EQ(file.TruncateToZero(), 0);
  file.Close();
  EXPECT_EQ(fs::file_size(Path("f")), 0u);
}

TEST_F(ShredIoTest, RenamesNeverReplaceAnExistingEntry) {
  using Rename = bool (*)(const std::string&, const std::string&);
  const struct {
    const char* label;
    Rename rename;
  } forms[] = {{"no-replace", RenameNoReplace}, {"by link", RenameByLink}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.label);
    Write("a", "A");
    Write("b", "B");
    errno = 0;
    EXPECT_FALSE(form.rename(Path("a"), Path("b")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Read("a"), "A");
    EXPECT_EQ(Read("b"), "B");

    EXPECT_TRUE(form.rename(Path("a"), Path("c")));
    EXPECT_FALSE(fs::exists(Path("a")));
    EXPECT_EQ(Read("c"), "A");
    fs::remove(Path("b"));
    fs::remove(Path("c"));
  }
  // A folder is not replaced by a folder either, even an empty one.
  fs::create_directory(Path("d1"));
  fs::create_directory(Path("d2"));
  Write("d1/inside", "1");
  EXPECT_FALSE(RenameNoReplace(Path("d1"), Path("d2")));
  EXPECT_TRUE(fs::exists(Path("d1/inside")));
  EXPECT_TRUE(fs::is_directory(Path("d2")));
}

TEST_F(ShredIoTest, FolderIsEmptyOnlyForAListableFolderWithoutEntries) {
  fs::create_directory(Path("empty"));
  fs::create_directory(Path("full"));
  Write("full/.hidden", "");
  fs::create_symlink(Path("empty"), Path("link"));
  Write("file", "");

  EXPECT_TRUE(FolderIsEmpty(Path("empty")));
  for (const char* name : {"full", "link", "file", "missing"}) {
    EXPECT_FALSE(FolderIsEmpty(Path(name))) << name;
  }
  EXPECT_FALSE(RemoveFolder(Path("full")));
  EXPECT_TRUE(RemoveFolder(Path("empty")));
  EXPECT_FALSE(fs::exists(Path("empty")));
}

TEST_F(ShredIoTest, ClusterSizeIsAPowerOfTwoOrRaises) {
  const int64_t size = ClusterSize(dir_);
  EXPECT_GE(size, 512);
  EXPECT_EQ(size & (size - 1), 0);
  EXPECT_EQ(OsErrorOf([&] { ClusterSize(Path("missing")); }), ENOENT);
}

}  // namespace
}  // namespace vm::platform
