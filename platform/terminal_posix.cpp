#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "platform/terminal.h"

namespace vm::platform {

void UseUtf8Terminal() {}

bool IsTerminal(StandardStream stream) {
  const int fd = stream == StandardStream::kInput    ? STDIN_FILENO
                 : stream == StandardStream::kOutput ? STDOUT_FILENO
                                                     : STDERR_FILENO;
  return ::isatty(fd) == 1;
}

bool ReadHiddenLine(const std::string& prompt, std::string* line) {
  std::FILE* tty = std::fopen("/dev/tty", "r+");
  if (!tty) return false;
  const int fd = fileno(tty);
  termios saved{};
  const bool haveTerm = tcgetattr(fd, &saved) == 0;
  if (haveTerm) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  std::fputs(prompt.c_str(), tty);
  std::fflush(tty);
  int c;
  bool ok = false;
  while ((c = std::fgetc(tty)) != EOF) {
    if (c == '\n' || c == '\r') {
      ok = true;
      break;
    }
    line->push_back(static_cast<char>(c));
  }
  if (haveTerm) tcsetattr(fd, TCSAFLUSH, &saved);
  std::fputc('\n', tty);
  std::fclose(tty);
  return ok || !line->empty();
}

}  // namespace vm::platform
