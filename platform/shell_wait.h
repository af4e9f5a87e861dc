// The wait of ShellOpenAndWait, the same on every system: what it asks the system comes in as
// functions, so that each system supplies only its calls (and tests a clock of their own).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/shell_open.h"

namespace vm::platform {

// True while the started program runs; stores its exit code in `*exitCode` once it has ended.
using ProgramRunning = std::function<bool(int32_t* exitCode)>;

// The check of the program of process `processId` that a launcher started (-1: none known);
// empty when there is nothing to watch. Each system's own (shell_open_posix.cpp,
// shell_open_win32.cpp).
ProgramRunning WatchStartedProgram(int processId);

struct ShellWaitChecks {
  ProgramRunning programRunning;   // empty: no program to watch
  std::function<bool()> fileHeld;  // another process has the file open
  std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
  std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds period) {
    std::this_thread::sleep_for(period);
  };
};

// Checks every `timing.pollMs` (calling `pump` in between) until neither the program runs nor
// the file is held, and then for `timing.settleMs` more without either. Returns the program's
// exit code, 0 when none was watched or it gave none.
int32_t WaitWhileOpened(const ShellWaitChecks& checks, const std::function<void()>& pump,
                        const ShellWaitTiming& timing);

}  // namespace vm::platform
