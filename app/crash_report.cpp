#include "app/crash_report.h"

#include "app/program_version.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"

namespace vm {

namespace {
constexpr int64_t kMaxReportBytes = 256 * 1024;
}

std::string CrashReportPath(const std::string& appDataDir) {
  return platform::IncludeTrailingSlash(appDataDir) + "crash-report.txt";
}

std::string CrashReportHeading() {
  return "Vaultmere " + VersionText(CurrentProgramVersion());
}

// Through the platform layer: the C++ file-system library would read these UTF-8 names in the
// ANSI code page on Windows.
std::optional<std::string> PendingCrashReport(const std::string& appDataDir) {
  const std::string path = CrashReportPath(appDataDir);
  if (!platform::IsRegularFile(path)) return std::nullopt;
  platform::File in = platform::File::OpenRead(path);
  std::string text(static_cast<std::size_t>(kMaxReportBytes), '\0');
  const int64_t n = in ? in.Read(text.data(), kMaxReportBytes) : -1;
  if (n <= 0) return std::nullopt;
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::string SetCrashReportAside(const std::string& appDataDir) {
  const std::string kept = platform::IncludeTrailingSlash(appDataDir) + "crash-report.old.txt";
  if (!platform::RenameReplace(CrashReportPath(appDataDir), kept)) {
    platform::DeleteFile(CrashReportPath(appDataDir));
  }
  return kept;
}

}  // namespace vm
