#include "platform/paths.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/exception.h"
#include "platform/test_environment.h"

namespace vm::platform {
namespace {

namespace fs = std::filesystem;

class PathsTest : public vm::testing::IsolatedHomeTest {};

TEST_F(PathsTest, ExpandFileNameMakesPathsAbsoluteAndResolvesDots) {
  const std::string cwd = fs::current_path().string();
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"/a/b/c", "/a/b/c"}, {"/a//b/./c/", "/a/b/c/"}, {"/a/b/../c", "/a/c"},      {"/../..", "/"},
      {"/", "/"},           {"x/y", cwd + "/x/y"},     {"./x/../y/", cwd + "/y/"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandFileName(c.in), c.out) << c.in;
}

TEST(PathNames, FolderAndNameSplitAPathWhole) {
  const struct {
    const char *path, *folder, *name, *toOpen;
  } cases[] = {
      {"/a/b/report.doc.run", "/a/b/", "report.doc.run", "/a/b/"},
      {"plain", "", "plain", "./"},
      {"/top", "/", "top", "/"},
      {"dir/", "dir/", "", "dir/"},
      {"", "", "", "./"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(NameOf(c.path), c.name) << c.path;
    EXPECT_EQ(FolderToOpen(c.path), c.toOpen) << c.path;
  }
}

TEST_F(PathsTest, LongPathFormKeepsTheRestOnceAComponentIsMissing) {
  fs::create_directories(root() + "/Some Folder/inner");
  WriteFile("Some Folder/inner/file.txt", "x");
  EXPECT_EQ(LongPathForm(root() + "/Some Folder/./inner/file.txt"),
            root() + "/Some Folder/inner/file.txt");
  EXPECT_EQ(LongPathForm(root() + "/Some Folder/missing/deeper/"),
            root() + "/Some Folder/missing/deeper/");
  // A component below a file cannot be looked up.
  EXPECT_EQ(LongPathForm(root() + "/Some Folder/inner/file.txt/x"),
            root() + "/Some Folder/inner/file.txt/x");

  const fs::path saved = fs::current_path();
  fs::current_path(root() + "/Some Folder");
  EXPECT_EQ(LongPathForm("inner/../inner/file.txt"), root() + "/Some Folder/inner/file.txt");
  fs::current_path(saved);
}

#ifndef _WIN32  // the folder is named by the user's number and owned by the user
TEST_F(PathsTest, TempPathIsAPrivateFolderOfTheUser) {
  const std::string expected = root() + "/tmp/vaultmere-" + std::to_string(::getuid()) + "/";
  EXPECT_EQ(VmrTempPath(), expected);
  struct stat st;
  ASSERT_EQ(::lstat(expected.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // An existing folder of the user's own is made private again.
  ::chmod(expected.c_str(), 0755);
  EXPECT_EQ(VmrTempPath(), expected);
  ASSERT_EQ(::lstat(expected.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Blanks around TMPDIR are trimmed; no TMPDIR means /tmp.
  SetEnv("TMPDIR", "  " + root() + "/tmp  ");
  EXPECT_EQ(VmrTempPath(), expected);
}

// The reason VmrTempPath gives for refusing the folder, or "" when it accepts it.
std::string TempPathRefusal() {
  try {
    VmrTempPath();
    return "";
  } catch (const Exception& e) {
    return e.what();
  }
}

TEST_F(PathsTest, TempPathRefusesALinkAFileAndAForeignFolder) {
  const std::string folder = root() + "/tmp/vaultmere-" + std::to_string(::getuid());
  fs::create_directories(root() + "/elsewhere");
  fs::create_directory_symlink(root() + "/elsewhere", folder);
  EXPECT_THAT(TempPathRefusal(), ::testing::HasSubstr("is a symbolic link"));
  fs::remove(folder);

  WriteFile("tmp/vaultmere-" + std::to_string(::getuid()), "not a folder");
  EXPECT_THAT(TempPathRefusal(), ::testing::HasSubstr("is not a folder"));
  fs::remove(folder);

  SetEnv("TMPDIR", root() + "/no/such/folder");
  EXPECT_THAT(TempPathRefusal(), ::testing::HasSubstr("cannot be created"));

  if (::geteuid() == 0) {  // only root can give a folder to someone else
    SetEnv("TMPDIR", root() + "/tmp");
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_THAT(TempPathRefusal(), ::testing::HasSubstr("belongs to another user"));
  }
}
#endif

TEST_F(PathsTest, UserAndProgramFolders) {
  EXPECT_EQ(HomeFolder(), root() + "/home");
  EXPECT_EQ(AppDataDir(), root() + "/data/Quillon Software/Vaultmere/");
  SetEnv("XDG_DATA_HOME", "not/absolute");
  EXPECT_EQ(AppDataDir(), root() + "/home/.local/share/Quillon Software/Vaultmere/");

  const std::string program = ProgramFolder();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.back(), '/');
  EXPECT_TRUE(fs::equivalent(program, fs::read_symlink("/proc/self/exe").parent_path()));
}

TEST_F(PathsTest, ForceDirectoriesCreatesEveryMissingParent) {
  const std::string deep = root() + "/a/b c/d/";
  EXPECT_TRUE(ForceDirectories(deep, true));
  EXPECT_TRUE(fs::is_directory(deep));
  struct stat st;
  ASSERT_EQ(::stat(deep.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(ForceDirectories(deep));  // already there

  WriteFile("plain", "x");
  EXPECT_FALSE(ForceDirectories(root() + "/plain/sub"));
  EXPECT_FALSE(ForceDirectories(""));
}

}  // namespace
}  // namespace vm::platform
