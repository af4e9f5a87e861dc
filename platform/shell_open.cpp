// What opening files and addresses is on every system: the launcher in use, its replacement by
// tests, opening with and without waiting.
#include "platform/shell_open.h"

#include "platform/shell_wait.h"

namespace vm::platform {
namespace {

ShellLauncher* g_launcher = nullptr;

}  // namespace

ShellLauncher& CurrentShellLauncher() {
  return g_launcher ? *g_launcher : SystemShellLauncher();
}

void SetShellLauncher(ShellLauncher* launcher) {
  g_launcher = launcher;
}

bool ShellOpen(const std::string& file, std::string* error) {
  std::string message;
  int pid = -1;
  const bool ok = CurrentShellLauncher().Launch(file, false, &pid, &message);
  if (!ok && error) *error = message;
  return ok;
}

int32_t ShellOpenAndWait(const std::string& file, const std::function<void()>& pump,
                         const ShellWaitTiming& timing) {
  std::string message;
  int pid = -1;
  if (!CurrentShellLauncher().Launch(file, true, &pid, &message)) return -1;
  return WaitWhileOpened({WatchStartedProgram(pid), [&] { return FileIsOpenElsewhere(file); }},
                         pump, timing);
}

bool ShellOpenAddress(const std::string& address, std::string* error) {
  return CurrentShellLauncher().LaunchAddress(address, error);
}

}  // namespace vm::platform
