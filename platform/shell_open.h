// Opening a file with the default application of its content type, with or without waiting
// for that application to end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vm::platform {

// Starts programs for files. The default one asks GIO for the application registered for the
// file's content type; tests substitute their own.
class ShellLauncher {
 public:
  virtual ~ShellLauncher() = default;
  // Starts the application for `file`. With `wantProcess`, `*processId` receives the id of the
  // started program, which stays a child of this process until ShellOpenAndWait reaps it, or
  // -1 when no process is known (the file went to a program through a message bus). Without
  // it the started program is never a child to be reaped. Returns false with a message in
  // `*error` when nothing could be started.
  virtual bool Launch(const std::string& file, bool wantProcess, int* processId,
                      std::string* error) = 0;
  // Hands `address` (a "mailto:" or "https:" address, say) to the desktop's handler for its
  // kind. Returns false with a message in `*error` when no program takes it.
  virtual bool LaunchAddress(const std::string& address, std::string* error) {
    *error = "No program opens the address " + address + ".";
    return false;
  }
};

// The launcher in use; the system's (GIO's, or the Windows shell's) unless one was set.
ShellLauncher& CurrentShellLauncher();
// The system's own launcher (shell_open_gio.cpp, shell_open_win32.cpp).
ShellLauncher& SystemShellLauncher();
// Replaces the launcher (nullptr restores GIO's); the caller keeps ownership.
void SetShellLauncher(ShellLauncher* launcher);

// Opens `file` with its default application and returns at once. False (with a message in
// `*error` when given) when nothing could be started.
bool ShellOpen(const std::string& file, std::string* error = nullptr);

// Opens the address (a web page, a new mail) with the program the desktop has for its kind and
// returns at once. False with a message in `*error` when nothing takes it.
bool ShellOpenAddress(const std::string& address, std::string* error);

struct ShellWaitTiming {
  // Period of the checks and of the calls of the pump.
  int pollMs = 100;
  // After the started program has ended and nobody holds the file open, the wait goes on this
  // long so that a program that was handed the file has time to open it.
  int settleMs = 1000;
};

// Opens `file` with its default application and waits: while the started program runs, and
// while any other process holds the file open, the pump is called every `pollMs` and the checks
// are repeated. A program that was already running and took the file over therefore keeps the
// wait going as long as it has the file open (a program that has read the file and closed it
// cannot be seen). Returns the exit code of the started program, 0 when no process of it was
// known, -1 when nothing could be started.
int32_t ShellOpenAndWait(const std::string& file, const std::function<void()>& pump,
                         const ShellWaitTiming& timing = {});

// True when a process other than this one has the file open (it is listed among the process's
// open files in /proc). Processes whose files cannot be inspected count as not holding it.
bool FileIsOpenElsewhere(const std::string& path);

}  // namespace vm::platform
