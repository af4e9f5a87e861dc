#include "platform/shell_wait.h"

namespace vm::platform {

int32_t WaitWhileOpened(const ShellWaitChecks& checks, const std::function<void()>& pump,
                        const ShellWaitTiming& timing) {
  int32_t exitCode = 0;
  bool running = bool(checks.programRunning);
  const auto poll = std::chrono::milliseconds(timing.pollMs > 0 ? timing.pollMs : 1);
  auto quietSince = checks.now();
  for (;;) {
    if (running) running = checks.programRunning(&exitCode);
    const bool busy = running || checks.fileHeld();
    const auto now = checks.now();
    if (busy) {
      quietSince = now;
    } else if (now - quietSince >= std::chrono::milliseconds(timing.settleMs)) {
      break;
    }
    if (pump) pump();
    checks.sleep(poll);
  }
  return exitCode;
}

}  // namespace vm::platform
