#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os_error.h"
#include "platform/shred_io.h"

namespace vm::platform {
namespace {

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kRegular;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  if (S_ISLNK(mode)) return EntryKind::kSymlink;
  return EntryKind::kOther;
}

// Raises the error that describes why an entry of this kind cannot be overwritten.
[[noreturn]] void ThrowNotOverwritable(EntryKind kind, const std::string& path) {
  switch (kind) {
    case EntryKind::kSymlink:
      throw OsError(ELOOP, path, "is a symbolic link, which is never followed");
    case EntryKind::kDirectory:
      throw OsError(EISDIR, path);
    default:
      throw OsError(EINVAL, path, "is not a regular file");
  }
}

int OpenRetrying(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::optional<EntryInfo> LookUpEntry(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    ThrowLastOsError(path);
  }
  return EntryInfo{KindOf(st.st_mode), static_cast<int64_t>(st.st_size),
                   static_cast<int64_t>(st.st_nlink)};
}

FileHasOtherLinks::FileHasOtherLinks(const std::string& path)
    : OsError(EMLINK, path,
              "has other hard links, which share its data; it is not overwritten, as that "
              "would destroy them too") {}

ShredFile::ShredFile(ShredFile&& other) noexcept : fd_(other.fd_), direct_(other.direct_) {
  other.fd_ = -1;
}

ShredFile& ShredFile::operator=(ShredFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    direct_ = other.direct_;
    other.fd_ = -1;
  }
  return *this;
}

ShredFile ShredFile::Open(const std::string& path, bool allowOtherLinks) {
  // Check the kind first so that a special file is never opened at all (opening a device or a
  // FIFO can have effects of its own); the checks after the open catch a swap in between.
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) ThrowLastOsError(path);
  if (!S_ISREG(st.st_mode)) ThrowNotOverwritable(KindOf(st.st_mode), path);
  if (st.st_nlink > 1 && !allowOtherLinks) throw FileHasOtherLinks(path);

  constexpr int kFlags = O_WRONLY | O_DSYNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  bool direct = true;
  int fd = OpenRetrying(path, kFlags | O_DIRECT);
  if (fd < 0 && errno == EINVAL) {  // the file system refuses O_DIRECT
    direct = false;
    fd = OpenRetrying(path, kFlags);
  }
  if (fd < 0) {
    if (errno == ELOOP) ThrowNotOverwritable(EntryKind::kSymlink, path);
    ThrowLastOsError(path);
  }
  ShredFile file(fd, direct);
  if (::fstat(fd, &st) != 0) ThrowLastOsError(path);
  if (!S_ISREG(st.st_mode)) ThrowNotOverwritable(KindOf(st.st_mode), path);
  if (st.st_nlink > 1 && !allowOtherLinks) throw FileHasOtherLinks(path);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowLastOsError(path);
  return file;
}

int ShredFile::WriteAt(int64_t offset, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd_, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EINVAL && direct_) {
        // Misaligned for this device (or a short write left the rest misaligned): go on
        // write-through only.
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0 && ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT) == 0) {
          direct_ = false;
          continue;
        }
        errno = EINVAL;
      }
      return errno;
    }
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int ShredFile::TruncateToZero() {
  int rc;
  do {
    rc = ::ftruncate(fd_, 0);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

void ShredFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

int64_t ClusterSize(const std::string& path) {
  struct statvfs vfs;
  if (::statvfs(path.c_str(), &vfs) != 0) ThrowLastOsError(path);
  // The chunk size doubles from this value, so a file system reporting 0 (or an absurd size)
  // would never reach it; such a report is an error of the query.
  if (vfs.f_bsize == 0 || vfs.f_bsize > (64u << 20)) {
    errno = EINVAL;
    ThrowLastOsError(path);
  }
  return static_cast<int64_t>(vfs.f_bsize);
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL: the file system does not know the flag; ENOSYS: the kernel lacks the call.
  if (errno != EINVAL && errno != ENOSYS) return false;
  return RenameByLink(from, to);
}

bool RenameByLink(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return false;  // EEXIST when `to` exists
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    errno = error;
    return false;
  }
  return true;
}

bool FolderIsEmpty(const std::string& path) {
  const int fd = OpenRetrying(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return false;
  }
  bool empty = true;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  if (empty && errno != 0) empty = false;  // the listing failed part-way
  ::closedir(dir);
  return empty;
}

bool RemoveFolder(const std::string& path) {
  return ::rmdir(path.c_str()) == 0;
}

}  // namespace vm::platform
