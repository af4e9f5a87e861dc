// What both systems' name locks share: where the lock files live, how they are named, and the
// handle's moves.
#include <cinttypes>
#include <cstdio>

#include "platform/path_lock.h"
#include "platform/path_lock_files.h"
#include "platform/paths.h"

namespace vm::platform {

std::string LockFolder() {
  return AppDataDir() + "locks/";
}

std::string LockFileNamed(const std::string& key) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char c : key) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
  return LockFolder() + hex;
}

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

}  // namespace vm::platform
