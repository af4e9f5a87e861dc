#include "platform/shell_wait.h"

#include <gtest/gtest.h>

#include <set>

namespace vm::platform {
namespace {

using std::chrono::milliseconds;

// The wait on a clock that moves only when the wait sleeps, with a program that runs until
// `programEnds` (ms; none when negative) and a file held at the checks at `heldAt` (ms).
struct Outcome {
  int32_t exitCode = 0;
  int endedAt = 0;  // ms of the clock when the wait returned
  int pumps = 0;
  int programAskedAfterItEnded = 0;
};

Outcome Wait(int programEnds, const std::set<int>& heldAt, ShellWaitTiming timing) {
  Outcome run;
  int clock = 0;
  bool ended = false;
  ShellWaitChecks checks;
  if (programEnds >= 0) {
    checks.programRunning = [&](int32_t* exitCode) {
      if (ended) ++run.programAskedAfterItEnded;
      if (clock < programEnds) return true;
      ended = true;
      *exitCode = 7;
      return false;
    };
  }
  checks.fileHeld = [&] { return heldAt.count(clock) > 0; };
  checks.now = [&] { return std::chrono::steady_clock::time_point(milliseconds(clock)); };
  checks.sleep = [&](milliseconds period) { clock += int(period.count()); };
  const auto pump = [&] { ++run.pumps; };
  run.exitCode = WaitWhileOpened(checks, pump, timing);
  run.endedAt = clock;
  return run;
}

// The wait ends `settleMs` after the last check that saw the program running or the file held,
// pumping at every check before it.
TEST(ShellWaitTest, EndsTheSettleTimeAfterTheLastBusyCheck) {
  const struct {
    const char* name;
    int programEnds;
    std::set<int> heldAt;
    int endsAt;
    int32_t exitCode;
  } cases[] = {
      {"no program, the file never held", -1, {}, 1000, 0},
      {"a program running for three checks", 300, {}, 200 + 1000, 7},
      {"the file held after the program ended", 100, {300, 400}, 400 + 1000, 7},
      {"the file taken again while settling", 100, {300, 900}, 900 + 1000, 7},
      {"the file held with no program known", -1, {0, 100, 200}, 200 + 1000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = Wait(c.programEnds, c.heldAt, {100, 1000});
    EXPECT_EQ(run.endedAt, c.endsAt);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.pumps, c.endsAt / 100);
    EXPECT_EQ(run.programAskedAfterItEnded, 0);
  }
}

TEST(ShellWaitTest, NoSettleTimeEndsAtTheFirstQuietCheckAndAZeroPeriodStillAdvances) {
  const Outcome quiet = Wait(200, {}, {100, 0});
  EXPECT_EQ(quiet.endedAt, 200);
  EXPECT_EQ(quiet.pumps, 2);
  const Outcome zeroPeriod = Wait(5, {}, {0, 0});
  EXPECT_EQ(zeroPeriod.endedAt, 5) << "checked every millisecond";
  EXPECT_EQ(zeroPeriod.exitCode, 7);
}

}  // namespace
}  // namespace vm::platform
