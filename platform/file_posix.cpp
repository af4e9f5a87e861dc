#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/file.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace vm::platform {
namespace {

void AdviseSequential(int fd, bool sequential) {
  if (fd >= 0 && sequential) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

}  // namespace

File File::OpenRead(const std::string& path, bool sequential) {
  int fd;
  // Non-blocking, so that opening a pipe without a writer returns at once and can be refused.
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return File();
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return File();
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return File();
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  AdviseSequential(fd, sequential);
  return File(fd);
}

File File::OpenReadWrite(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  } while (fd < 0 && errno == EINTR);
  return File(fd);
}

File File::CreateReplace(const std::string& path, bool sequential) {
  // A folder, a device or a pipe at the path is refused before any open could block on it.
  if (IsSpecialDestination(path)) return File();
  constexpr int kFlags = O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags, 0666);
  if (fd < 0 && errno == ELOOP) {
    // A symbolic link stands at the destination: replace the link, never its target.
    if (::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), kFlags | O_EXCL, 0666);
  }
  AdviseSequential(fd, sequential);
  return File(fd);
}

File File::OpenAppend(const std::string& path) {
  return File(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
}

File File::StandardInput() {
  return File(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
}

File File::StandardOutput() {
  return File(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
}

bool File::IsRegular() const {
  struct stat st;
  return ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

int64_t File::Read(void* buffer, int64_t size) {
  auto* p = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd_, p + done, static_cast<size_t>(size - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t File::Write(const void* buffer, int64_t size) {
  const auto* p = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, p + done, static_cast<size_t>(size - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

bool File::Seek(int64_t position) {
  return ::lseek(fd_, position, SEEK_SET) == position;
}

int64_t File::Size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

unsigned File::Permissions() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return 0;
  return st.st_mode & 07777;
}

bool File::IsSameFileAs(const std::string& path) const {
  struct stat mine, other;
  return ::fstat(fd_, &mine) == 0 && ::lstat(path.c_str(), &other) == 0 &&
         mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}

bool File::Truncate(int64_t size) {
  return ::ftruncate(fd_, size) == 0;
}

bool File::Sync() {
  return ::fsync(fd_) == 0;
}

void File::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

std::string LastErrorMessage() {
  return std::strerror(errno);
}

unsigned CurrentUmask() {
  // The kernel reports it in the process status; setting and restoring it would race with
  // other threads creating files.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<unsigned>(std::stoul(line.substr(6), nullptr, 8));
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsSymlink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::vector<std::string> EntryNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

bool DeleteFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool RenameReplace(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool SyncParentFolder(const std::string& path) {
  const int fd = ::open(FolderToOpen(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace vm::platform
