#include "app/crash_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vm {
namespace {

TEST(CrashReportTest, AReportIsOfferedOnceAndThenKeptAside) {
  const std::string folder = ::testing::TempDir() + "crash-report-folder/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  EXPECT_EQ(PendingCrashReport(folder), std::nullopt);
  std::ofstream(CrashReportPath(folder), std::ios::binary) << "Vaultmere 4.200\nSignal 11\n";
  EXPECT_EQ(PendingCrashReport(folder), "Vaultmere 4.200\nSignal 11\n");
  const std::string kept = SetCrashReportAside(folder);
  EXPECT_EQ(PendingCrashReport(folder), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_EQ(CrashReportHeading().rfind("Vaultmere ", 0), 0u);
}

}  // namespace
}  // namespace vm
