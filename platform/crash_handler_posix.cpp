#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <typeinfo>

#include "platform/crash_handler.h"

namespace vm::platform {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Fixed buffers: the signal handler must not allocate.
char reportPath[4096];
char heading[256];
volatile sig_atomic_t reporting = 0;

void Put(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

void PutNumber(int fd, long value) {
  char digits[24];
  int i = sizeof digits - 1;
  digits[i] = '\0';
  const bool negative = value < 0;
  unsigned long v =
      negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
  do {
    digits[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && i > 1);
  if (negative) digits[--i] = '-';
  Put(fd, digits + i);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    case SIGILL:
      return "SIGILL (illegal instruction)";
    case SIGFPE:
      return "SIGFPE (arithmetic fault)";
    case SIGABRT:
      return "SIGABRT (abort)";
    default:
      return "signal";
  }
}

// Writes the report; `signal` 0 means an uncaught exception described by `cause`.
void WriteReport(int signal, const char* cause) {
  if (reporting) return;  // a fault while reporting: give up on the report
  reporting = 1;
  const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  Put(fd, heading);
  Put(fd, "\n");
  if (signal != 0) {
    Put(fd, "Signal ");
    PutNumber(fd, signal);
    Put(fd, ": ");
    Put(fd, SignalName(signal));
  } else {
    Put(fd, "Uncaught exception: ");
    Put(fd, cause);
  }
  Put(fd, "\n\nBacktrace:\n");
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, fd);
  ::fsync(fd);
  ::close(fd);
}

void OnFatalSignal(int signal) {
  WriteReport(signal, nullptr);
  // End as the signal would have ended the process.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void OnTerminate() {
  const char* cause = "unknown";
  char what[512];
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      std::strncpy(what, e.what(), sizeof what - 1);
      what[sizeof what - 1] = '\0';
      cause = what;
    } catch (...) {
    }
  }
  WriteReport(0, cause);
  ::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace

void InstallCrashHandler(const std::string& path, const std::string& text) {
  std::strncpy(reportPath, path.c_str(), sizeof reportPath - 1);
  std::strncpy(heading, text.c_str(), sizeof heading - 1);
  reporting = 0;
  // The backtrace machinery loads its library now, not inside the handler.
  void* warmUp[1];
  ::backtrace(warmUp, 1);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int signal : kFatalSignals) ::sigaction(signal, &action, nullptr);
  std::set_terminate(OnTerminate);
}

}  // namespace vm::platform
