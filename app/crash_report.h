// The report that the crash handler leaves in the data folder, and what the next start does
// with it: the program offers to show it once, then puts it aside.
#pragma once

#include <optional>
#include <string>

namespace vm {

// Where the report of a crash is written: "crash-report.txt" in `appDataDir`.
std::string CrashReportPath(const std::string& appDataDir);
// The heading of a report: the program and its version.
std::string CrashReportHeading();

// The text of a report that no start has offered yet; nullopt when there is none.
std::optional<std::string> PendingCrashReport(const std::string& appDataDir);
// Keeps the report as "crash-report.old.txt" (replacing an older one), so that it is offered
// only once and can still be looked at. Returns the kept report's path.
std::string SetCrashReportAside(const std::string& appDataDir);

}  // namespace vm
