#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/secret_line.h"
#include "platform/secret_line_bytes.h"
#include "platform/termination_signals.h"

namespace vm::platform {
namespace {

// Waits until `fd` has something to read (or its end) or a stop signal was caught; false for
// the latter.
bool WaitReadable(int fd) {
  for (;;) {
    if (CaughtTerminationSignal() != 0) return false;
    pollfd fds[2] = {{fd, POLLIN, 0}, {TerminationSignalDescriptor(), POLLIN, 0}};
    const int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    // A signal shows in the caught one at the top; anything else is for the read to report.
    if (ready > 0 && fds[0].revents == 0) continue;
    return true;
  }
}

// Reads one byte at a time, so that not a byte after the line break is taken from the stream.
SecretLineResult ReadLine(int fd, bool carriageReturnEnds, std::string* line) {
  line->clear();
  line->reserve(kMaxSecretLine + 1);  // no reallocation leaves copies of the secret behind
  for (;;) {
    if (!WaitReadable(fd)) return FailSecretLine(line, SecretLineResult::kStopped);
    char c;
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return FailSecretLine(line, SecretLineResult::kFailed);
    }
    if (got == 0) break;
    const SecretByteStep step = TakeSecretByte(c, carriageReturnEnds, line);
    if (step == SecretByteStep::kEnd) break;
    if (step == SecretByteStep::kTooLong) return FailSecretLine(line, SecretLineResult::kTooLong);
  }
  return SecretLineResult::kRead;
}

}  // namespace

SecretLineResult ReadSecretLineFromInput(std::string* line) {
  return ReadLine(STDIN_FILENO, false, line);
}

SecretLineResult ReadSecretLineFromFile(const std::string& path, std::string* line) {
  line->clear();
  int fd;
  // Opening a pipe waits for its writer; a stop signal interrupts the wait (no restart).
  do {
    if (CaughtTerminationSignal() != 0) return SecretLineResult::kStopped;
    fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return SecretLineResult::kFailed;
  const SecretLineResult result = ReadLine(fd, true, line);
  const int error = errno;
  ::close(fd);
  errno = error;
  return result;
}

}  // namespace vm::platform
