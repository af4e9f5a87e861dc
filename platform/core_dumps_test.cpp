#include "platform/core_dumps.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vm::platform {
namespace {

TEST(CoreDumps, AreOffForGoodOnceTurnedOff) {
  // In a child, which the change binds for the rest of its life.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    TurnOffCoreDumps();
    rlimit limit{};
    if (::getrlimit(RLIMIT_CORE, &limit) != 0 || limit.rlim_cur != 0 || limit.rlim_max != 0) {
      ::_exit(1);
    }
    // Only a privileged process could raise it again.
    const rlimit raised{RLIM_INFINITY, RLIM_INFINITY};
    ::_exit(::geteuid() == 0 || ::setrlimit(RLIMIT_CORE, &raised) != 0 ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vm::platform
