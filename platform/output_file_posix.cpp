#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/output_file.h"
#include "platform/output_journal.h"
#include "platform/paths.h"

namespace vm::platform {
namespace {

bool g_namedOnly = false;

bool NamedOnly() {
  static const bool fromEnvironment = [] {
    const char* value = std::getenv("VM_NAMED_TEMPORARY_FILES");
    return value && std::strcmp(value, "1") == 0;
  }();
  return g_namedOnly || fromEnvironment;
}

// Creates a new file beside `dest` under a unique name with `mode`, storing the name in `*name`.
// The name is unguessable and the create exclusive, so nothing planted there is followed. A
// name too long for the file system falls back to a short hidden one in the same folder.
int CreateNamedBeside(const std::string& dest, mode_t mode, std::string* name) {
  std::string stem = dest + kTempMarker;
  const std::string shortStem = FolderToOpen(dest) + kTempMarker;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + RandomNameSuffix();
    const int fd =
        ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      *name = candidate;
      return fd;
    }
    if (errno == ENAMETOOLONG && stem != shortStem) {
      stem = shortStem;
      continue;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The start time of process `pid` in clock ticks since boot, which tells a process from a
// later one that got the same number; empty when there is no such process.
std::string StartTimeOf(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks: count fields after its closing one.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  // Field 22 of the line is the start time; the state is field 3.
  for (int i = 3; i <= 22 && (fields >> field); ++i) {
  }
  return field;
}

}  // namespace

bool IsSpecialDestination(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return false;
  errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
  return true;
}

OutputFile OutputFile::Create(const std::string& destination, OutputKind kind, bool sequential) {
  OutputFile output;
  if (destination.empty()) {
    errno = ENOENT;
    return output;
  }
  if (IsSpecialDestination(destination)) return output;
  int fd = -1;
  if (!NamedOnly()) {
    fd = ::open(FolderToOpen(destination).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only a file system without unnamed files falls back to a named one; any other error
    // (a missing folder, no permission) is the answer.
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return output;
  }
  if (fd >= 0) {
    output.workingPath_ = "/proc/self/fd/" + std::to_string(fd);
  } else {
    fd = CreateNamedBeside(destination, 0600, &output.tempName_);
    if (fd < 0) return output;
    output.workingPath_ = output.tempName_;
    JournalAdd(output.tempName_, kind == OutputKind::kPlain ? 'P' : 'S');
  }
  if (sequential) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  output.file_ = File::Adopt(fd);
  output.destination_ = destination;
  output.kind_ = kind;
  return output;
}

bool OutputFile::SetMode(unsigned mode) {
  return ::fchmod(file_.native_handle(), static_cast<mode_t>(mode & 07777)) == 0;
}

bool OutputFile::Commit() {
  if (!valid()) {
    errno = EBADF;
    return false;
  }
  // Only a file that replaces another must reach the disk before its name does: a power loss
  // must not cost both. A new name loses nothing, as the data it came from is still there (a
  // later step that destroys that, such as shredding an original or deleting a container,
  // flushes the output first), and a flush per file is what makes many small files slow.
  struct stat existing;
  const bool replacing = ::lstat(destination_.c_str(), &existing) == 0;
  bool ok = (!replacing || file_.Sync()) && !IsSpecialDestination(destination_);
  if (ok && tempName_.empty()) {
    // An unnamed file gets its name by a link. A link cannot replace an existing name, so then
    // it is linked under a temporary name first and renamed over the destination.
    const int fd = file_.native_handle();
    auto link = [fd, this](const std::string& name) {
      if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
      if (errno != ENOENT && errno != EPERM) return false;
      // Without the capability for an empty path the process's own link to the file serves.
      return ::linkat(AT_FDCWD, workingPath_.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) ==
             0;
    };
    ok = link(destination_);
    if (!ok && errno == EEXIST) {
      std::string staging;
      for (int attempt = 0; attempt < 100 && !ok; ++attempt) {
        staging = destination_ + kTempMarker + RandomNameSuffix();
        ok = link(staging);
        if (!ok && errno != EEXIST) break;
      }
      if (ok && ::rename(staging.c_str(), destination_.c_str()) != 0) {
        const int error = errno;
        ::unlink(staging.c_str());
        errno = error;
        ok = false;
      }
    }
  } else if (ok) {
    ok = ::rename(tempName_.c_str(), destination_.c_str()) == 0;
  }
  if (!ok) {
    const int error = errno;
    Discard();
    errno = error;
    return false;
  }
  file_.Close();
  if (!tempName_.empty()) {
    JournalRemove(tempName_);
    tempName_.clear();
  }
  workingPath_.clear();
  if (replacing) SyncParentFolder(destination_);
  return true;
}

void OutputFile::Discard() {
  // Closing an unnamed file is all it takes for its data to go.
  file_.Close();
  if (!tempName_.empty()) {
    ::unlink(tempName_.c_str());
    JournalRemove(tempName_);
    tempName_.clear();
  }
  workingPath_.clear();
}

std::string OwnRunName() {
  // A process's start time never changes: it is read once in each process (a child made by
  // fork() is another one), not for every record of the journal.
  static std::mutex mutex;
  static pid_t named = 0;
  static std::string name;
  const std::lock_guard<std::mutex> lock(mutex);
  if (const pid_t self = ::getpid(); self != named) {
    name = std::to_string(self) + "-" + StartTimeOf(self);
    named = self;
  }
  return name;
}

bool RunIsGoingOn(const std::string& runName) {
  const long pid = std::strtol(runName.c_str(), nullptr, 10);
  return pid > 0 && StartTimeOf(pid) == runName.substr(runName.find('-') + 1);
}

bool IsRemovableLeftover(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

void UseNamedTemporaryFilesOnly(bool on) {
  g_namedOnly = on;
}

}  // namespace vm::platform
