// What opening files and addresses is on every system: the launcher in use, its replacement by
// tests, and opening without waiting.
#include "platform/shell_open.h"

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

bool ShellOpenAddress(const std::string& address, std::string* error) {
  return CurrentShellLauncher().LaunchAddress(address, error);
}

}  // namespace vm::platform
