// Exclusive locks on file names, held between the runs of the programs (and between the rows of
// one run), so that no two of them ever work on the same source or output at once. A lock is
// on a name, which need not exist yet: the output a run is about to write is locked as well as
// the source it reads. Locks of a run that ends, however it ends (a kill included), are gone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vm::platform {

class PathLock {
 public:
  PathLock() = default;
  // Releases the lock.
  ~PathLock() { Release(); }
  PathLock(PathLock&& other) noexcept : token_(other.token_) { other.token_ = -1; }
  PathLock& operator=(PathLock&& other) noexcept;
  PathLock(const PathLock&) = delete;
  PathLock& operator=(const PathLock&) = delete;

  // Takes the lock on the name `path` without waiting. Two spellings of one name (through a
  // linked folder, with "./" in it) are one name. Returns nullopt when another holder has it;
  // raises OsError when the lock cannot be taken for another reason (no room for it).
  static std::optional<PathLock> TryAcquire(const std::string& path);

  // While a session lives, what the locks of the process need is kept ready between them, so
  // that a run of many rows takes and releases each lock with a single call; without one, each
  // lock sets that up and clears it away again itself. Sessions may nest.
  class Session {
   public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
  };

  bool held() const { return token_ >= 0; }
  void Release();

 private:
  explicit PathLock(int64_t token) : token_(token) {}
  // What the system holds the lock by, -1 when none.
  int64_t token_ = -1;
};

}  // namespace vm::platform
