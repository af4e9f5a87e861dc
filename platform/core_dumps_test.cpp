#include "platform/core_dumps.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/child_test_support.h"

namespace vm::platform {
namespace {

TEST(CoreDumps, AreOffForGoodOnceTurnedOff) {
  // In a child, which the change binds for the rest of its life.
  EXPECT_EQ(testing::ExitCodeInChild([] {
              TurnOffCoreDumps();
              rlimit limit{};
              if (::getrlimit(RLIMIT_CORE, &limit) != 0 || limit.rlim_cur != 0 ||
                  limit.rlim_max != 0) {
                return 1;
              }
              // Only a privileged process could raise it again.
              const rlimit raised{RLIM_INFINITY, RLIM_INFINITY};
              return ::geteuid() == 0 || ::setrlimit(RLIMIT_CORE, &raised) != 0 ? 0 : 2;
            }),
            0);
}

}  // namespace
}  // namespace vm::platform
