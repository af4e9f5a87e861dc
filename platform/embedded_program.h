// A program carried inside the running one as bytes (the window of a self-extracting program),
// started without being written to a file of its own: it lives in an unnamed file in memory.
// Linux only: on Windows each self-extracting program is one native program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vm::platform {

class EmbeddedProgram {
 public:
  EmbeddedProgram() = default;
  ~EmbeddedProgram();
  EmbeddedProgram(EmbeddedProgram&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  EmbeddedProgram& operator=(EmbeddedProgram&&) = delete;
  EmbeddedProgram(const EmbeddedProgram&) = delete;
  EmbeddedProgram& operator=(const EmbeddedProgram&) = delete;

  // Copies the program image of `size` bytes into an unnamed file in memory called `name`.
  // Invalid when the system has no such files or refuses to run them.
  static EmbeddedProgram Load(const void* image, std::size_t size, const std::string& name);

  bool valid() const { return fd_ >= 0; }

  // Runs the program with `arguments` (the first is its name) as a child process, its
  // standard error discarded and without core dumps, and waits for it. Its exit code, 128 and
  // the signal's number when a signal ended it, or nullopt when it could not be started.
  std::optional<int> RunQuietlyAndWait(const std::vector<std::string>& arguments) const;

  // Replaces the running program by this one, with `arguments`; returns only on failure.
  void Exec(const std::vector<std::string>& arguments) const;

 private:
  explicit EmbeddedProgram(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace vm::platform
