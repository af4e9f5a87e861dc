// Exclusive locks on file names, held between the runs of the programs (and between the rows of
// one run), so that no two of them ever work on the same source or output at once. A lock is
// on a name, which need not exist yet: the output a run is about to write is locked as well as
// the source it reads. Locks of a run that ends, however it ends (a kill included), are gone.
#pragma once

#include <optional>
#include <string>

namespace vm::platform {

class PathLock {
 public:
  PathLock() = default;
  // Releases the lock.
  ~PathLock() { Release(); }
  PathLock(PathLock&& other) noexcept;
  PathLock& operator=(PathLock&& other) noexcept;
  PathLock(const PathLock&) = delete;
  PathLock& operator=(const PathLock&) = delete;

  // Takes the lock on the name `path` without waiting. Two spellings of one name (through a
  // linked folder, with "./" in it) are one name. Returns nullopt when another holder has it;
  // raises OsError when the lock cannot be taken for another reason (no room for it).
  static std::optional<PathLock> TryAcquire(const std::string& path);

  bool held() const { return handle_ >= 0; }
  void Release();

 private:
  PathLock(int handle, std::string lockFile) : handle_(handle), lockFile_(std::move(lockFile)) {}
  int handle_ = -1;
  std::string lockFile_;
};

}  // namespace vm::platform
