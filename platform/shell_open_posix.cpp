#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/shell_open.h"

namespace vm::platform {

namespace {

bool IsNumber(const char* s) {
  if (!*s) return false;
  for (; *s; ++s) {
    if (*s < '0' || *s > '9') return false;
  }
  return true;
}

// True when one of the open files of process `pid` is the file (dev, ino).
bool ProcessHolds(const std::string& pid, dev_t dev, ino_t ino) {
  const std::string fdDir = "/proc/" + pid + "/fd";
  DIR* dir = ::opendir(fdDir.c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = ::readdir(dir)) {
    if (!IsNumber(entry->d_name)) continue;
    struct stat st;
    // stat follows the descriptor's link to the open file itself, even when it was renamed.
    if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && st.st_dev == dev &&
        st.st_ino == ino) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The state of our started child: true while it runs. Stores its exit code when it ended.
bool ChildRunning(int pid, int32_t* exitCode) {
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return true;
  if (r == pid) {
    if (WIFEXITED(status)) {
      *exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      *exitCode = 128 + WTERMSIG(status);
    }
  }
  return false;  // ended, or not our child (nothing to wait for)
}

}  // namespace

int32_t ShellOpenAndWait(const std::string& file, const std::function<void()>& pump,
                         const ShellWaitTiming& timing) {
  std::string message;
  int pid = -1;
  if (!CurrentShellLauncher().Launch(file, true, &pid, &message)) return -1;
  int32_t exitCode = 0;
  bool childRunning = pid > 0;
  const auto poll = std::chrono::milliseconds(timing.pollMs > 0 ? timing.pollMs : 1);
  auto quietSince = std::chrono::steady_clock::now();
  for (;;) {
    if (childRunning) childRunning = ChildRunning(pid, &exitCode);
    const bool busy = childRunning || FileIsOpenElsewhere(file);
    const auto now = std::chrono::steady_clock::now();
    if (busy) {
      quietSince = now;
    } else if (now - quietSince >= std::chrono::milliseconds(timing.settleMs)) {
      break;
    }
    if (pump) pump();
    std::this_thread::sleep_for(poll);
  }
  return exitCode;
}

bool FileIsOpenElsewhere(const std::string& path) {
  struct stat target;
  if (::stat(path.c_str(), &target) != 0) return false;
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  const std::string self = std::to_string(::getpid());
  bool found = false;
  while (dirent* entry = ::readdir(proc)) {
    if (!IsNumber(entry->d_name) || self == entry->d_name) continue;
    if (ProcessHolds(entry->d_name, target.st_dev, target.st_ino)) {
      found = true;
      break;
    }
  }
  ::closedir(proc);
  return found;
}

}  // namespace vm::platform
