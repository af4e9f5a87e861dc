// For tests: runs a step in a child process, for changes that bind a process for good.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vm::platform::testing {

// The exit code of a child that ran `step` and ended with its result; -1 when it did not end
// normally.
template <typename Step>
int ExitCodeInChild(Step step) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(step());
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace vm::platform::testing
