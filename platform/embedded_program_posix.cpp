#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/embedded_program.h"

extern char** environ;

namespace vm::platform {
namespace {

std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

EmbeddedProgram::~EmbeddedProgram() {
  if (fd_ >= 0) ::close(fd_);
}

EmbeddedProgram EmbeddedProgram::Load(const void* image, std::size_t size,
                                      const std::string& name) {
  const int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
  if (fd < 0) return EmbeddedProgram();
  EmbeddedProgram program(fd);
  const char* bytes = static_cast<const char*>(image);
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return EmbeddedProgram();
    done += static_cast<std::size_t>(n);
  }
  return program;
}

std::optional<int> EmbeddedProgram::RunQuietlyAndWait(
    const std::vector<std::string>& arguments) const {
  if (fd_ < 0) return std::nullopt;
  std::vector<char*> argv = ArgumentVector(arguments);
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::fexecve(fd_, argv.data(), environ);
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

void EmbeddedProgram::Exec(const std::vector<std::string>& arguments) const {
  if (fd_ < 0) return;
  std::vector<char*> argv = ArgumentVector(arguments);
  ::fexecve(fd_, argv.data(), environ);
}

}  // namespace vm::platform
