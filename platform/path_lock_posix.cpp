// The name locks of every run of the user are byte-range locks in one table file: the lock of a
// name is one byte at an offset made from its key's hash, taken as a lock of the open file
// description. The system drops such locks when the process ends, however it ends, and two
// descriptions conflict over them even within one process. Taking a lock is one call; a lock
// file per name cost a new file (the file system's inode allocation) for every name a run
// touched. Within the process, which holds one description, a set of the bytes it holds keeps
// its own rows apart.
//
// Byte 0 is no name's: every process that has the table open holds it shared, and the last one
// to leave removes the table while holding it exclusively, so nothing stays behind. A process
// that opens the table checks, once it holds byte 0, that its file still has the table's name,
// so that it never takes locks in a table that another process has just removed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "platform/os_error.h"
#include "platform/path_lock.h"
#include "platform/path_lock_files.h"
#include "platform/paths.h"

namespace vm::platform {
namespace {

constexpr off_t kInUseByte = 0;

struct LockTable {
  std::mutex mutex;
  int fd = -1;
  // The process that opened `fd`: a child made by fork() shares its parent's description and
  // so its locks, and must open a description of its own.
  pid_t owner = 0;
  int sessions = 0;
  std::set<int64_t> held;
};

LockTable& Table() {
  // Never destroyed, so that a lock released while the process ends still finds it.
  static LockTable* table = new LockTable;
  return *table;
}

std::string TablePath() {
  return LockFolder() + "table";
}

bool SetLock(int fd, short type, off_t offset, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = 1;
  int rc;
  do {
    rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// The byte of the name `path`: its folder's identity and its last component, hashed.
int64_t ByteOf(const std::string& path) {
  const std::string expanded = ExpandFileName(path);
  std::string key;
  struct stat st;
  if (::stat(FolderToOpen(expanded).c_str(), &st) == 0) {
    key = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" + NameOf(expanded);
  } else {
    key = expanded;  // a folder that does not exist yet: its spelling is all there is
  }
  return 1 + static_cast<int64_t>(LockKeyHash(key) >> 2);
}

// Opens the table for this process unless it has it; raises OsError when it cannot.
void JoinTable(LockTable& table, pid_t self) {
  if (table.fd >= 0 && table.owner == self) return;
  if (table.fd >= 0) {
    // The parent's description: closing this copy leaves the parent's locks alone.
    ::close(table.fd);
    table.fd = -1;
    table.held.clear();
  }
  const std::string path = TablePath();
  bool folderMade = false;
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno != ENOENT || folderMade) ThrowLastOsError(path);
      if (!ForceDirectories(LockFolder(), true)) ThrowLastOsError(LockFolder());
      folderMade = true;
      continue;
    }
    // Waits only while the last user removes the table, which takes it a moment.
    if (!SetLock(fd, F_RDLCK, kInUseByte, true)) {
      const int error = errno;
      ::close(fd);
      errno = error;
      ThrowLastOsError(path);
    }
    struct stat opened, named;
    if (::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
      table.fd = fd;
      table.owner = self;
      return;
    }
    ::close(fd);
  }
}

// Closes the table once this process neither holds a lock nor runs a session; the last process
// to leave removes it.
void LeaveTableIfUnused(LockTable& table, pid_t self) {
  if (table.fd < 0 || table.owner != self || table.sessions > 0 || !table.held.empty()) {
    return;
  }
  // Exclusive only when no other process has the table open.
  if (SetLock(table.fd, F_WRLCK, kInUseByte, false)) ::unlink(TablePath().c_str());
  ::close(table.fd);
  table.fd = -1;
}

}  // namespace

std::optional<PathLock> PathLock::TryAcquire(const std::string& path) {
  const int64_t byte = ByteOf(path);
  LockTable& table = Table();
  const std::lock_guard<std::mutex> guard(table.mutex);
  const pid_t self = ::getpid();
  JoinTable(table, self);
  if (table.held.count(byte) != 0) return std::nullopt;
  if (!SetLock(table.fd, F_WRLCK, byte, false)) {
    const int error = errno;
    LeaveTableIfUnused(table, self);
    if (error == EAGAIN || error == EACCES) return std::nullopt;
    errno = error;
    ThrowLastOsError(TablePath());
  }
  table.held.insert(byte);
  return PathLock(byte);
}

void PathLock::Release() {
  if (token_ < 0) return;
  LockTable& table = Table();
  const std::lock_guard<std::mutex> guard(table.mutex);
  const pid_t self = ::getpid();
  if (table.fd >= 0 && table.owner == self && table.held.erase(token_) != 0) {
    SetLock(table.fd, F_UNLCK, token_, false);
  }
  token_ = -1;
  LeaveTableIfUnused(table, self);
}

PathLock::Session::Session() {
  LockTable& table = Table();
  const std::lock_guard<std::mutex> guard(table.mutex);
  ++table.sessions;
}

PathLock::Session::~Session() {
  LockTable& table = Table();
  const std::lock_guard<std::mutex> guard(table.mutex);
  --table.sessions;
  LeaveTableIfUnused(table, ::getpid());
}

}  // namespace vm::platform
