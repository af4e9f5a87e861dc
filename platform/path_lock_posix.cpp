#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/path_lock.h"
#include "platform/path_lock_files.h"
#include "platform/paths.h"

namespace vm::platform {
namespace {

std::string LockFileFor(const std::string& path) {
  const std::string expanded = ExpandFileName(path);
  std::string key;
  struct stat st;
  if (::stat(FolderToOpen(expanded).c_str(), &st) == 0) {
    key = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" + NameOf(expanded);
  } else {
    key = expanded;  // a folder that does not exist yet: its spelling is all there is
  }
  return LockFileNamed(key);
}

}  // namespace

std::optional<PathLock> PathLock::TryAcquire(const std::string& path) {
  const std::string lockFile = LockFileFor(path);
  if (!ForceDirectories(LockFolder(), true)) ThrowLastOsError(LockFolder());
  // The holder removes the lock file when it lets go, so a lock taken on a file that has just
  // lost its name is worthless: take it again on the file that has the name now.
  for (;;) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) ThrowLastOsError(lockFile);
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return std::nullopt;
      errno = error;
      ThrowLastOsError(lockFile);
    }
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::lstat(lockFile.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      return PathLock(fd, lockFile);
    }
    ::close(fd);
  }
}

void PathLock::Release() {
  if (handle_ < 0) return;
  // Removed while still held, so that nobody can be waiting on this file for a lock.
  ::unlink(lockFile_.c_str());
  ::close(handle_);
  handle_ = -1;
}

}  // namespace vm::platform
