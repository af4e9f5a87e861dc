#include "platform/path_lock.h"

#include <gtest/gtest.h>
#ifndef _WIN32  // processes and special files of this system
#include <sys/wait.h>
#endif
#include <unistd.h>

#include <filesystem>

#include "platform/paths.h"
#include "platform/test_environment.h"

namespace vm::platform {
namespace {

namespace fs = std::filesystem;

class PathLockTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    folder_ = root() + "/files";
    fs::create_directories(folder_);
  }
  std::string folder_;
};

TEST_F(PathLockTest, OneHolderPerNameWhateverTheSpellingAndWhetherTheNameExists) {
  fs::create_directory_symlink(folder_, root() + "/linked");
  std::optional<PathLock> first = PathLock::TryAcquire(folder_ + "/report.pdf.vma");
  ASSERT_TRUE(first && first->held());
  for (const std::string& other :
       {folder_ + "/report.pdf.vma", folder_ + "/./report.pdf.vma", root() + "/linked/report.pdf.vma",
        folder_ + "/../files/report.pdf.vma"}) {
    EXPECT_FALSE(PathLock::TryAcquire(other)) << other;
  }
  // Other names, even in the same folder, are free.
  EXPECT_TRUE(PathLock::TryAcquire(folder_ + "/report.pdf"));
  EXPECT_TRUE(PathLock::TryAcquire(folder_ + "/report.pdf.VMA"));

  first->Release();
  EXPECT_TRUE(PathLock::TryAcquire(root() + "/linked/report.pdf.vma"));
  // Nothing is left behind once every lock is released.
  EXPECT_TRUE(fs::is_empty(AppDataDir() + "locks"));
}

#ifndef _WIN32  // processes of this system; the command line's kill test covers Windows
TEST_F(PathLockTest, AnotherProcessIsExcludedUntilItsHolderEndsEvenByAKill) {
  const std::string name = folder_ + "/data.bin";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::optional<PathLock> lock = PathLock::TryAcquire(name);
    const char byte = lock ? 'y' : 'n';
    [[maybe_unused]] auto n = ::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_FALSE(PathLock::TryAcquire(name));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(PathLock::TryAcquire(name));
  ::close(ready[0]);
  ::close(ready[1]);
}

// Processes share one table of locks: a child made by fork() while its parent holds a lock does
// not share that lock, and the table outlives the first process to leave it while another
// still holds a lock in it.
TEST_F(PathLockTest, ProcessesKeepTheirLocksApartInTheSharedTable) {
  const std::string parents = folder_ + "/parents.bin";
  const std::string childs = folder_ + "/childs.bin";
  std::optional<PathLock::Session> session(std::in_place);
  std::optional<PathLock> parentsLock = PathLock::TryAcquire(parents);
  ASSERT_TRUE(parentsLock);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const char bytes[2] = {PathLock::TryAcquire(parents) ? 'y' : 'n',
                           PathLock::TryAcquire(childs) ? 'y' : 'n'};
    std::optional<PathLock> held = PathLock::TryAcquire(childs);
    [[maybe_unused]] auto n = ::write(ready[1], bytes, 2);
    ::pause();
    ::_exit(0);
  }
  char bytes[2] = {};
  ASSERT_EQ(::read(ready[0], bytes, 2), 2);
  EXPECT_EQ(bytes[0], 'n');
  EXPECT_EQ(bytes[1], 'y');
  EXPECT_TRUE(parentsLock->held());
  EXPECT_FALSE(PathLock::TryAcquire(childs));
  parentsLock.reset();
  session.reset();
  EXPECT_FALSE(PathLock::TryAcquire(childs));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(PathLock::TryAcquire(childs));
  EXPECT_TRUE(fs::is_empty(AppDataDir() + "locks"));
  ::close(ready[0]);
  ::close(ready[1]);
}
#endif

}  // namespace
}  // namespace vm::platform
