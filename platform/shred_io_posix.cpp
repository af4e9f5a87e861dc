#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "platform/os_error.h"
#include "platform/paths.h"
#include "platform/shred_io.h"

namespace vm::platform {
namespace {

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kRegular;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  if (S_ISLNK(mode)) return EntryKind::kSymlink;
  return EntryKind::kOther;
}

int OpenRetrying(int folder, const std::string& path, int flags) {
  int fd;
  do {
    fd = ::openat(folder, path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int OpenRetrying(const std::string& path, int flags) {
  return OpenRetrying(AT_FDCWD, path, flags);
}

EntryInfo InfoOf(const struct stat& st) {
  return EntryInfo{KindOf(st.st_mode), static_cast<int64_t>(st.st_size),
                   static_cast<int64_t>(st.st_nlink), static_cast<uint64_t>(st.st_dev),
                   static_cast<uint64_t>(st.st_ino),
                   static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

std::optional<EntryInfo> LookUpAt(int folder, const std::string& name, const std::string& path) {
  struct stat st;
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    ThrowLastOsError(path);
  }
  return InfoOf(st);
}

bool RenameByLinkAt(int folder, const std::string& from, const std::string& to) {
  if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return false;  // EEXIST
  if (::unlinkat(folder, from.c_str(), 0) != 0) {
    const int error = errno;
    ::unlinkat(folder, to.c_str(), 0);
    errno = error;
    return false;
  }
  return true;
}

bool RenameNoReplaceAt(int folder, const std::string& from, const std::string& to) {
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL: the file system does not know the flag; ENOSYS: the kernel lacks the call.
  if (errno != EINVAL && errno != ENOSYS) return false;
  return RenameByLinkAt(folder, from, to);
}

// The chunk size doubles from this value, so a file system reporting 0 (or an absurd size)
// would never reach it; such a report is an error of the query.
int64_t BlockSizeOf(const struct statvfs& vfs, const std::string& path) {
  if (vfs.f_bsize == 0 || vfs.f_bsize > (64u << 20)) {
    errno = EINVAL;
    ThrowLastOsError(path);
  }
  return static_cast<int64_t>(vfs.f_bsize);
}


}  // namespace

std::optional<EntryInfo> LookUpEntry(const std::string& path) {
  return LookUpAt(AT_FDCWD, path, path);
}

ShredFile ShredFile::Open(const std::string& path, bool allowOtherLinks) {
  std::optional<ShredFolder> folder = ShredFolder::OpenFolderOf(path);
  if (!folder) {
    errno = ENOENT;
    ThrowLastOsError(path);
  }
  const std::string name = NameOf(path);
  const std::optional<EntryInfo> entry = folder->LookUp(name);
  if (!entry) {
    errno = ENOENT;
    ThrowLastOsError(path);
  }
  return folder->OpenFile(name, *entry, allowOtherLinks);
}

int ShredFile::WriteAt(int64_t offset, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  // The cache bypass takes whole blocks only: a tail shorter than that (the end of a file) goes
  // write-through, and the bypass resumes for the next write.
  const std::size_t tail = direct_ ? size % kShredAlignment : 0;
  int error = Write(offset, p, size - tail);
  if (error != 0 || tail == 0) return error;
  if (!SetDirect(false)) return errno;
  error = Write(offset + static_cast<int64_t>(size - tail), p + size - tail, tail);
  if (!SetDirect(true) && error == 0) direct_ = false;
  return error;
}

bool ShredFile::SetDirect(bool on) {
  const int flags = ::fcntl(fd_, F_GETFL);
  return flags >= 0 && ::fcntl(fd_, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
}

int ShredFile::Write(int64_t offset, const char* p, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd_, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EINVAL && direct_) {
        // Misaligned for this device (or a short write left the rest misaligned): go on
        // write-through only.
        if (SetDirect(false)) {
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
  return BlockSizeOf(vfs, path);
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  return RenameNoReplaceAt(AT_FDCWD, from, to);
}

bool RenameByLink(const std::string& from, const std::string& to) {
  return RenameByLinkAt(AT_FDCWD, from, to);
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

ShredFolder::~ShredFolder() {
  if (fd_ >= 0) ::close(fd_);
}

ShredFolder::ShredFolder(ShredFolder&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

std::optional<ShredFolder> ShredFolder::OpenFolderOf(const std::string& path) {
  // The folder as its path names it now, links on the way included (a folder the user reaches
  // through a link is theirs); from here on no path is followed again.
  const int fd = OpenRetrying(FolderToOpen(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    ThrowLastOsError(path);
  }
  // Its path made absolute as written, so that a journal record names the same entry for a
  // later start in another working folder.
  std::string folder = FolderOf(path);
  if (folder.empty() || folder[0] != '/') {
    char* working = ::getcwd(nullptr, 0);
    if (working != nullptr) {
      folder = IncludeTrailingSlash(working) + folder;
      std::free(working);
    }
  }
  return ShredFolder(fd, folder);
}

std::optional<EntryInfo> ShredFolder::LookUp(const std::string& name) const {
  return LookUpAt(fd_, name, PathOf(name));
}

ShredFile ShredFolder::OpenFile(const std::string& name, const EntryInfo& checked,
                                bool allowOtherLinks) const {
  const std::string path = PathOf(name);
  // The kind is checked first so that a special file is never opened at all (opening a device
  // or a FIFO can have effects of its own); the checks after the open catch a swap in between.
  if (checked.kind != EntryKind::kRegular) ThrowNotOverwritable(checked.kind, path);
  if (checked.links > 1 && !allowOtherLinks) throw FileHasOtherLinks(path);

  constexpr int kFlags = O_WRONLY | O_DSYNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  bool direct = true;
  int fd = OpenRetrying(fd_, name, kFlags | O_DIRECT);
  if (fd < 0 && errno == EINVAL) {  // the file system refuses O_DIRECT
    direct = false;
    fd = OpenRetrying(fd_, name, kFlags);
  }
  if (fd < 0) {
    if (errno == ELOOP) ThrowNotOverwritable(EntryKind::kSymlink, path);
    ThrowLastOsError(path);
  }
  ShredFile file(fd, direct);
  struct stat st;
  if (::fstat(fd, &st) != 0) ThrowLastOsError(path);
  if (!S_ISREG(st.st_mode)) ThrowNotOverwritable(KindOf(st.st_mode), path);
  if (st.st_dev != checked.device || st.st_ino != checked.inode) {
    throw OsError(kReplacedMeanwhile, path, "was replaced by another file while it was being checked");
  }
  if (st.st_nlink > 1 && !allowOtherLinks) throw FileHasOtherLinks(path);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowLastOsError(path);
  return file;
}

void ShredFolder::CheckStillInPlace() const {
  struct stat opened, now;
  const std::string folder = path_.empty() ? std::string("./") : path_;
  if (::fstat(fd_, &opened) != 0) ThrowLastOsError(folder);
  if (::stat(folder.c_str(), &now) != 0 || now.st_dev != opened.st_dev ||
      now.st_ino != opened.st_ino) {
    throw OsError(kReplacedMeanwhile, folder,
                  "was moved or replaced by another folder during the deletion; nothing in it "
                  "was changed");
  }
}

int64_t ShredFolder::ClusterSize() const {
  struct statvfs vfs;
  if (::fstatvfs(fd_, &vfs) != 0) ThrowLastOsError(path_);
  return BlockSizeOf(vfs, path_);
}

bool ShredFolder::RenameNoReplace(const std::string& from, const std::string& to) const {
  return RenameNoReplaceAt(fd_, from, to);
}

bool ShredFolder::Delete(const std::string& name) const {
  return ::unlinkat(fd_, name.c_str(), 0) == 0;
}

}  // namespace vm::platform
