// What both systems' name locks share: where the lock files live, how keys are hashed and
// named, and the lock's moves.
#include <cinttypes>
#include <cstdio>

#include "platform/path_lock.h"
#include "platform/path_lock_files.h"
#include "platform/paths.h"

namespace vm::platform {

std::string LockFolder() {
  return AppDataDir() + "locks/";
}

uint64_t LockKeyHash(const std::string& key) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char c : key) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string LockFileNamed(const std::string& key) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, LockKeyHash(key));
  return LockFolder() + hex;
}

PathLock& PathLock::operator=(PathLock&& other) noexcept {
  if (this != &other) {
    Release();
    token_ = other.token_;
    other.token_ = -1;
  }
  return *this;
}

}  // namespace vm::platform
