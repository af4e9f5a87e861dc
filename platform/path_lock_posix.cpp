#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>

#include "platform/os_error.h"
#include "platform/path_lock.h"
#include "platform/paths.h"

namespace vm::platform {
namespace {

// Lock files live in the user's data folder, one per locked name, named by a hash of the
// name's folder (device and inode, so that every spelling of the folder meets) and its last
// component. A collision of two hashes only makes two names share a lock.
std::string LockFolder() {
  return AppDataDir() + "locks/";
}

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string LockFileFor(const std::string& path) {
  const std::string expanded = ExpandFileName(path);
  const auto slash = expanded.find_last_of('/');
  const std::string folder = expanded.substr(0, slash + 1);
  const std::string name = expanded.substr(slash + 1);
  std::string key;
  struct stat st;
  if (::stat(folder.c_str(), &st) == 0) {
    key = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" + name;
  } else {
    key = expanded;  // a folder that does not exist yet: its spelling is all there is
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, Fnv1a(key));
  return LockFolder() + hex;
}

}  // namespace

PathLock::PathLock(PathLock&& other) noexcept
    : handle_(other.handle_), lockFile_(std::move(other.lockFile_)) {
  other.handle_ = -1;
}

PathLock& PathLock::operator=(PathLock&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = other.handle_;
    lockFile_ = std::move(other.lockFile_);
    other.handle_ = -1;
  }
  return *this;
}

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
