#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/shell_open.h"
#include "platform/shell_wait.h"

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

ProgramRunning WatchStartedProgram(int processId) {
  if (processId <= 0) return nullptr;
  return [processId](int32_t* exitCode) { return ChildRunning(processId, exitCode); };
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
