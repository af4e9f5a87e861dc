// File services for secure deletion: write-through opening without the system cache, exact-name
// lookup that never follows a link, renames that never replace an existing entry, and the
// volume's cluster size. Paths are UTF-8 strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/os_error.h"

namespace vm::platform {

// Alignment that buffers, offsets and lengths keep for writes through a ShredFile.
inline constexpr std::size_t kShredAlignment = 4096;

enum class EntryKind { kRegular, kDirectory, kSymlink, kOther };

struct EntryInfo {
  EntryKind kind;
  int64_t size;       // bytes; for a link the length of the link itself
  int64_t links = 1;  // names of the file (hard links), this one included
};

// Raised instead of overwriting a regular file that has more than one name (hard link): its
// data belongs to the other names as well, which would all be zeroed.
class FileHasOtherLinks : public OsError {
 public:
  explicit FileHasOtherLinks(const std::string& path);
};

// Looks up the entry of exactly this name without following a symbolic link at its last
// component. Returns nullopt when there is no such entry (or a component of the folder part is
// missing or not a folder); raises OsError when the lookup itself fails (for example access
// denied to the folder).
std::optional<EntryInfo> LookUpEntry(const std::string& path);

// An existing regular file opened for overwriting: write-only, every write reaching the disk
// before it returns (O_DSYNC) and, where the file system accepts it, bypassing the page cache
// (O_DIRECT).
class ShredFile {
 public:
  ShredFile() = default;
  ~ShredFile() { Close(); }
  ShredFile(ShredFile&& other) noexcept;
  ShredFile& operator=(ShredFile&& other) noexcept;
  ShredFile(const ShredFile&) = delete;
  ShredFile& operator=(const ShredFile&) = delete;

  // Opens the file. Never follows a symbolic link at the last component, never creates a file
  // and never blocks on a special file: a link, a missing file, a folder or anything that is
  // not a regular file raises OsError, as does a refused open (no write permission). A file
  // with other hard links raises FileHasOtherLinks unless `allowOtherLinks`.
  static ShredFile Open(const std::string& path, bool allowOtherLinks = false);

  bool valid() const { return fd_ >= 0; }
  // True while writes bypass the page cache.
  bool direct() const { return direct_; }

  // Writes all `size` bytes at `offset`, retrying partial and interrupted writes. Returns 0 or
  // the errno of the failure. A write the file system refuses for its alignment drops the
  // cache bypass for this and all later writes and is retried write-through.
  int WriteAt(int64_t offset, const void* data, std::size_t size);
  // Cuts the file to zero length. Returns 0 or the errno of the failure.
  int TruncateToZero();
  void Close();

 private:
  ShredFile(int fd, bool direct) : fd_(fd), direct_(direct) {}
  int fd_ = -1;
  bool direct_ = false;
};

// The allocation unit of the file system that holds `path` (statvfs block size). Raises
// OsError when the query fails.
int64_t ClusterSize(const std::string& path);

// Renames `from` to `to` only when nothing exists under `to`; an existing file or folder there
// is never replaced. Returns false with errno set on failure (EEXIST when `to` exists).
bool RenameNoReplace(const std::string& from, const std::string& to);
// The form RenameNoReplace falls back to where the file system lacks an atomic no-replace
// rename: a hard link under the new name, then removal of the old one. Files only.
bool RenameByLink(const std::string& from, const std::string& to);

// True when `path` is a folder (not a link to one) that can be listed and holds no entries
// besides "." and "..".
bool FolderIsEmpty(const std::string& path);
// Removes an empty folder. Returns false with errno set on failure.
bool RemoveFolder(const std::string& path);

}  // namespace vm::platform
