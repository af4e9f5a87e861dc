#include "app/crash_report.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/program_version.h"
#include "platform/paths.h"

namespace vm {

namespace {
constexpr std::size_t kMaxReportBytes = 256 * 1024;
}

std::string CrashReportPath(const std::string& appDataDir) {
  return platform::IncludeTrailingSlash(appDataDir) + "crash-report.txt";
}

std::string CrashReportHeading() {
  return "Vaultmere " + VersionText(CurrentProgramVersion());
}

std::optional<std::string> PendingCrashReport(const std::string& appDataDir) {
  std::error_code error;
  const std::string path = CrashReportPath(appDataDir);
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string text;
  text.resize(kMaxReportBytes);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.empty()) return std::nullopt;
  return text;
}

std::string SetCrashReportAside(const std::string& appDataDir) {
  const std::string kept = platform::IncludeTrailingSlash(appDataDir) + "crash-report.old.txt";
  std::error_code error;
  std::filesystem::rename(CrashReportPath(appDataDir), kept, error);
  if (error) std::filesystem::remove(CrashReportPath(appDataDir), error);
  return kept;
}

}  // namespace vm
