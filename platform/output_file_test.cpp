#include "platform/output_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32  // processes and special files of this system
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/test_environment.h"

namespace vm::platform {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public vm::testing::IsolatedHomeTest,
                       public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    UseNamedTemporaryFilesOnly(GetParam());
    folder_ = root() + "/out";
    fs::create_directories(folder_);
  }
  void TearDown() override {
    UseNamedTemporaryFilesOnly(false);
    IsolatedHomeTest::TearDown();
  }
  // The names in the output folder.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static void Put(OutputFile& output, const std::string& bytes) {
    ASSERT_EQ(output.file().Write(bytes.data(), static_cast<int64_t>(bytes.size())),
              static_cast<int64_t>(bytes.size()));
  }

  std::string folder_;
};

TEST_P(OutputFileTest, TheNameAppearsOnlyAtCommitAndDiscardLeavesNothing) {
  const std::string dest = folder_ + "/a.txt";
  {
    OutputFile output = OutputFile::Create(dest);
    ASSERT_TRUE(output);
    Put(output, "never");
    EXPECT_FALSE(fs::exists(dest));
    // Abandoned without a commit.
  }
  EXPECT_TRUE(Names().empty());

  WriteFile("out/a.txt", "old");
  OutputFile output = OutputFile::Create(dest);
  ASSERT_TRUE(output);
  Put(output, "new");
  EXPECT_EQ(ReadFile(output.working_path()), "new");
  EXPECT_EQ(ReadFile(dest), "old");
  ASSERT_TRUE(output.SetMode(0640));
  ASSERT_TRUE(output.Commit());
  EXPECT_EQ(ReadFile(dest), "new");
  EXPECT_EQ(fs::status(dest).permissions(), fs::perms(0640));
  EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_P(OutputFileTest, TheWorkingDataIsPrivateToTheUser) {
  OutputFile output = OutputFile::Create(folder_ + "/p");
  ASSERT_TRUE(output);
  struct stat st;
  ASSERT_EQ(::fstat(output.file().native_handle(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);
}

#ifndef _WIN32  // special files and processes of this system
TEST_P(OutputFileTest, SpecialDestinationsAreRefusedAndALinkIsReplacedNotFollowed) {
  fs::create_directory(folder_ + "/dir");
  ASSERT_EQ(::mkfifo((folder_ + "/fifo").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = folder_ + "/sock";
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  for (const std::string& special : {folder_ + "/dir", folder_ + "/fifo", socketPath,
                                     std::string("/dev/null"), folder_ + "/missing-folder/x"}) {
    SCOPED_TRACE(special);
    EXPECT_FALSE(OutputFile::Create(special));
  }
  ::close(sock);
  // A special file put at the name while the output was made is not replaced either.
  OutputFile late = OutputFile::Create(folder_ + "/late");
  ASSERT_TRUE(late);
  ASSERT_EQ(::mkfifo((folder_ + "/late").c_str(), 0600), 0);
  EXPECT_FALSE(late.Commit());
  EXPECT_TRUE(fs::is_fifo(folder_ + "/late"));

  const std::string victim = WriteFile("victim", "keep");
  fs::create_symlink(victim, folder_ + "/link");
  OutputFile output = OutputFile::Create(folder_ + "/link");
  ASSERT_TRUE(output);
  Put(output, "new");
  ASSERT_TRUE(output.Commit());
  EXPECT_EQ(ReadFile(victim), "keep");
  EXPECT_FALSE(fs::is_symlink(folder_ + "/link"));
  EXPECT_EQ(ReadFile(folder_ + "/link"), "new");
}

// A run killed before its outputs ended leaves named temporary files only without unnamed
// ones; the next start finds them through the journal, and nothing of a run still going on.
TEST_P(OutputFileTest, LeftoversOfAKilledRunAreFoundOnce) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    OutputFile plain = OutputFile::Create(folder_ + "/plain.txt", OutputKind::kPlain);
    OutputFile sealed = OutputFile::Create(folder_ + "/c.vma");
    OutputFile done = OutputFile::Create(folder_ + "/done");
    const bool ok = plain && sealed && done && done.Commit();
    ::_exit(ok ? 0 : 1);  // no destructors: as if killed
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);

  OutputFile mine = OutputFile::Create(folder_ + "/mine");
  ASSERT_TRUE(mine);
  std::vector<OutputLeftover> leftovers = TakeLeftoversOfEndedRuns();
  if (!GetParam()) {
    EXPECT_TRUE(leftovers.empty());
    EXPECT_EQ(Names(), std::vector<std::string>{"done"});
    return;
  }
  ASSERT_EQ(leftovers.size(), 2u);
  std::sort(leftovers.begin(), leftovers.end(),
            [](const auto& a, const auto& b) { return a.path < b.path; });
  EXPECT_EQ(leftovers[0].path.rfind(folder_ + "/c.vma.part-", 0), 0u);
  EXPECT_EQ(leftovers[0].kind, OutputKind::kSealed);
  EXPECT_EQ(leftovers[1].path.rfind(folder_ + "/plain.txt.part-", 0), 0u);
  EXPECT_EQ(leftovers[1].kind, OutputKind::kPlain);
  EXPECT_TRUE(TakeLeftoversOfEndedRuns().empty());
  // The output of this process is still its own.
  EXPECT_TRUE(fs::exists(mine.working_path()));
}
#endif

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamed, OutputFileTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

}  // namespace
}  // namespace vm::platform
