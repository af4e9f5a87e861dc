#include "platform/crash_handler.h"

#include <gtest/gtest.h>
#include <signal.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <stdexcept>

#include "platform/test_environment.h"

namespace vm::platform {
namespace {

[[noreturn]] void Fail() {
  throw std::runtime_error("cannot go on");
}

// A function that may not throw: what escapes it is caught by nothing.
void RunWithoutCatching() noexcept {
  Fail();
}

class CrashHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  // One report per test: CTest runs the tests of this file side by side.
  std::string report_ = ::testing::TempDir() + "crash-report-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
};

#ifdef _WIN32
// Windows reports a fault as an exception; the program ends with its code, without a dump.
TEST_F(CrashHandlerTest, AFatalExceptionLeavesAReportAndStillEndsTheProcess) {
  std::remove(report_.c_str());
  EXPECT_EXIT(
      {
        InstallCrashHandler(report_, "Vaultmere 4.200");
        ::RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
      },
      ::testing::ExitedWithCode(static_cast<int>(EXCEPTION_ACCESS_VIOLATION)), "");
  const std::string text = vm::testing::ReadWholeFile(report_);
  EXPECT_EQ(text.rfind("Vaultmere 4.200\nException 0xC0000005: access violation", 0), 0u) << text;
  EXPECT_NE(text.find("Backtrace:\nprogram+0x"), std::string::npos) << text;
}
#else
TEST_F(CrashHandlerTest, AFatalSignalLeavesAReportAndStillEndsTheProcess) {
  std::remove(report_.c_str());
  EXPECT_EXIT(
      {
        InstallCrashHandler(report_, "Vaultmere 4.200");
        ::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  const std::string text = vm::testing::ReadWholeFile(report_);
  EXPECT_EQ(text.rfind("Vaultmere 4.200\nSignal 11: SIGSEGV", 0), 0u) << text;
  EXPECT_NE(text.find("Backtrace:\n"), std::string::npos);
}
#endif

TEST_F(CrashHandlerTest, AnUncaughtExceptionIsReportedWithItsMessage) {
  std::remove(report_.c_str());
  EXPECT_DEATH(
      {
        InstallCrashHandler(report_, "Vaultmere 4.200");
        RunWithoutCatching();
      },
      "");
  const std::string text = vm::testing::ReadWholeFile(report_);
  EXPECT_NE(text.find("Uncaught exception: cannot go on"), std::string::npos) << text;
  // Reported once: the abort that follows writes no second report over it.
  EXPECT_EQ(text.find("SIGABRT"), std::string::npos);
}

}  // namespace
}  // namespace vm::platform
