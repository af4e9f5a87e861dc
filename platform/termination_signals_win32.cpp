#include <atomic>
#include <csignal>

#include "platform/termination_signals.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

// Windows' console events stand for the signals of the other systems: Ctrl-C and Ctrl-Break
// for SIGINT, a closed console, a log-off and a shutdown for SIGTERM.
constexpr int kCtrlBreak = 21;  // SIGBREAK
constexpr int kConsoleClosed = SIGTERM;

std::atomic<int> g_caught{0};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  int signal = SIGINT;
  if (event == CTRL_BREAK_EVENT) signal = kCtrlBreak;
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    signal = kConsoleClosed;
  }
  int none = 0;
  g_caught.compare_exchange_strong(none, signal);
  if (signal == kConsoleClosed) {
    // Windows ends the process once this handler returns from a close: wait here while the
    // operation removes what it has not finished and the program ends (Windows allows a few
    // seconds).
    ::Sleep(INFINITE);
  }
  return TRUE;
}

}  // namespace

void CatchTerminationSignals() {
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int CaughtTerminationSignal() {
  return g_caught.load();
}

int TerminationSignalDescriptor() {
  return -1;  // the window programs of Windows watch CaughtTerminationSignal instead
}

void DrainTerminationSignals() {}

const char* TerminationSignalName(int signal) {
  return signal == SIGINT       ? "CTRL_C_EVENT"
         : signal == kCtrlBreak ? "CTRL_BREAK_EVENT"
                                : "CTRL_CLOSE_EVENT";
}

}  // namespace vm::platform
