// The crash reporter's hook into the process: after a fatal signal (a bad memory access, an
// illegal instruction, a floating-point fault, an abort) or an exception that nothing caught,
// a short report goes to a file before the process ends as it would have. The report holds the
// given heading, the cause and a backtrace of function addresses and names, nothing else: no
// argument, no memory content, so no password or file content can reach it.
#pragma once

#include <string>

namespace vm::platform {

// Installs the handlers. `reportPath` is where a report is written (replacing an older one);
// `heading` (the program and its version) opens it. Both are copied now, so that the handler
// allocates nothing when it runs.
void InstallCrashHandler(const std::string& reportPath, const std::string& heading);

}  // namespace vm::platform
