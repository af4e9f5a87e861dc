#include "platform/shell_open.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace vm::platform {
namespace {

namespace fs = std::filesystem;

class ShellOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vmshell-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = dir_ + name;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path;
  }
  static pid_t Spawn(const std::string& script, const std::string& arg) {
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), "sh", arg.c_str(), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    return pid;
  }
  // Polls until `path` exists; false when it never appears.
  static bool AppearsSoon(const std::string& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fs::exists(path);
  }

  std::string dir_;
};

TEST_F(ShellOpenTest, SeesAnotherProcessHoldingTheFileOpen) {
  const std::string file = Write("held.txt", "x");
  EXPECT_FALSE(FileIsOpenElsewhere(file));
  const pid_t holder = Spawn("exec 3<\"$1\"; touch \"$1.open\"; exec sleep 60", file);
  ASSERT_TRUE(AppearsSoon(file + ".open"));
  EXPECT_TRUE(FileIsOpenElsewhere(file));
  // Our own descriptors do not count.
  std::ifstream ours(file);
  kill(holder, SIGTERM);
  waitpid(holder, nullptr, 0);
  EXPECT_FALSE(FileIsOpenElsewhere(file));
  EXPECT_FALSE(FileIsOpenElsewhere(dir_ + "missing"));
}

// Stands in for the desktop: runs a script and reports its process, or none.
class ScriptLauncher : public ShellLauncher {
 public:
  ScriptLauncher(std::string script, bool fail = false) : script_(std::move(script)), fail_(fail) {
    SetShellLauncher(this);
  }
  ~ScriptLauncher() override { SetShellLauncher(nullptr); }
  bool Launch(const std::string& file, bool wantProcess, int* processId,
              std::string* error) override {
    if (fail_) {
      *error = "no application";
      return false;
    }
    const char* argv[] = {"/bin/sh", "-c", script_.c_str(), "sh", file.c_str(), nullptr};
    pid_t pid = -1;
    posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ);
    *processId = wantProcess ? pid : -1;
    if (!wantProcess) waitpid(pid, nullptr, 0);
    return true;
  }

 private:
  std::string script_;
  bool fail_;
};

TEST_F(ShellOpenTest, WaitReturnsTheExitCodeAfterPumping) {
  const std::string file = Write("doc.txt", "x");
  ScriptLauncher launcher("sleep 0.2; exit 7");
  int pumps = 0;
  EXPECT_EQ(ShellOpenAndWait(file, [&] { ++pumps; }, {10, 0}), 7);
  EXPECT_GT(pumps, 0);
}

TEST_F(ShellOpenTest, ALaunchThatFailsGivesMinusOne) {
  const std::string file = Write("doc.txt", "x");
  ScriptLauncher launcher("", true);
  EXPECT_EQ(ShellOpenAndWait(file, nullptr, {10, 0}), -1);
  std::string error;
  EXPECT_FALSE(ShellOpen(file, &error));
  EXPECT_EQ(error, "no application");
}

// The real launcher, with a stand-in application registered as the default for text files in
// a private desktop configuration.
TEST_F(ShellOpenTest, GioStartsTheDesktopsProgramsForFilesAndAddresses) {
  const std::string viewer =
      Write("bin/viewer.sh", "#!/bin/sh\ncp \"$1\" \"$1.seen\"\nsleep 0.3\ntouch \"$1.ended\"\n");
  fs::permissions(viewer, fs::perms::owner_all);
  Write("data/applications/vmtest-viewer.desktop",
        "[Desktop Entry]\nType=Application\nName=Test viewer\nExec=" + viewer +
            " %f\nMimeType=text/plain;\n");
  // One stand-in program takes both kinds of address and writes down what it was handed.
  const std::string handler = Write("bin/handler.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" +
                                                          dir_ + "handed.txt\"\n");
  fs::permissions(handler, fs::perms::owner_all);
  Write("data/applications/vmtest-handler.desktop",
        "[Desktop Entry]\nType=Application\nName=Test handler\nExec=" + handler +
            " %u\nMimeType=x-scheme-handler/mailto;x-scheme-handler/https;\n");
  Write("config/mimeapps.list",
        "[Default Applications]\ntext/plain=vmtest-viewer.desktop\n"
        "x-scheme-handler/mailto=vmtest-handler.desktop\n"
        "x-scheme-handler/https=vmtest-handler.desktop\n");
  setenv("XDG_DATA_HOME", (dir_ + "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir_ + "config").c_str(), 1);

  const std::string file = Write("docs/note.txt", "hello viewer");
  EXPECT_EQ(ShellOpenAndWait(file, nullptr, {20, 0}), 0);
  EXPECT_TRUE(fs::exists(file + ".ended"));
  std::ifstream seen(file + ".seen");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(seen), {}), "hello viewer");

  const std::string other = Write("docs/other.txt", "opened without waiting");
  ASSERT_TRUE(ShellOpen(other));
  EXPECT_TRUE(AppearsSoon(other + ".ended"));

  // Addresses go to the desktop's program for their kind, never to a file of that name.
  std::string error;
  EXPECT_TRUE(ShellOpenAddress("mailto:support@vaultmere.example", &error)) << error;
  EXPECT_TRUE(ShellOpenAddress("https://vaultmere.example/", &error)) << error;
  const std::string handed = dir_ + "handed.txt";
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(handed);
    const std::string lines(std::istreambuf_iterator<char>(in), {});
    if (std::count(lines.begin(), lines.end(), '\n') == 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ifstream in(handed);
  std::string lines(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(lines.find("mailto:support@vaultmere.example\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("https://vaultmere.example/\n"), std::string::npos) << lines;
  // A kind nothing is set up for is refused with a message that names it.
  EXPECT_FALSE(ShellOpenAddress("vmtest-nothing:x", &error));
  EXPECT_NE(error.find("vmtest-nothing:"), std::string::npos) << error;
}

}  // namespace
}  // namespace vm::platform
