// File services for secure deletion: a folder opened once through which every step on one of
// its files goes, write-through opening without the system cache, exact-name lookup that never
// follows a link, renames that never replace an existing entry, and the volume's cluster size.
// Paths are UTF-8 strings.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/os_error.h"

namespace vm::platform {

// The error code of an entry or folder that is no longer the one that was checked (it was
// replaced or moved meanwhile); the message says which.
inline constexpr int kReplacedMeanwhile = EBUSY;

// Alignment that buffers, offsets and lengths keep for writes through a ShredFile.
inline constexpr std::size_t kShredAlignment = 4096;

enum class EntryKind { kRegular, kDirectory, kSymlink, kOther };

struct EntryInfo {
  EntryKind kind;
  int64_t size;       // bytes; for a link the length of the link itself
  int64_t links = 1;  // names of the file (hard links), this one included
  uint64_t device = 0, inode = 0;  // which object the name stood for
  int64_t changeNs = 0;            // last status change, nanoseconds since 1970
};

// Raised instead of overwriting a regular file that has more than one name (hard link): its
// data belongs to the other names as well, which would all be zeroed.
class FileHasOtherLinks : public OsError {
 public:
  explicit FileHasOtherLinks(const std::string& path);
};

// Raises the error that says why an entry of `kind`, anything but a regular file, cannot be
// overwritten.
[[noreturn]] void ThrowNotOverwritable(EntryKind kind, const std::string& path);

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
  friend class ShredFolder;
  ShredFile(int fd, bool direct) : fd_(fd), direct_(direct) {}
  int Write(int64_t offset, const char* data, std::size_t size);
  bool SetDirect(bool on);
  int fd_ = -1;
  bool direct_ = false;
};

// The folder of a file being shredded, opened once: the file is looked up, opened, moved,
// renamed and deleted relative to this open folder and never by its path again, so a folder
// (or a link to one) put in its place meanwhile is never followed. Movable, not copyable.
class ShredFolder {
 public:
  ~ShredFolder();
  ShredFolder(ShredFolder&& other) noexcept;
  ShredFolder& operator=(ShredFolder&&) = delete;
  ShredFolder(const ShredFolder&) = delete;

  // Opens the folder that holds `path` (the part before its last "/", else the working folder)
  // without following a symbolic link at the folder's last component. Returns nullopt when it
  // does not exist or is not a folder; raises OsError when it cannot be opened.
  static std::optional<ShredFolder> OpenFolderOf(const std::string& path);

  // The entry `name` of this folder, as LookUpEntry.
  std::optional<EntryInfo> LookUp(const std::string& name) const;
  // Opens the entry `name` as ShredFile::Open does, and raises OsError (kReplacedMeanwhile) when it is no
  // longer the object `checked` describes.
  ShredFile OpenFile(const std::string& name, const EntryInfo& checked, bool allowOtherLinks) const;
  // Raises OsError (kReplacedMeanwhile) when the folder's path no longer leads to this folder: it was moved
  // or replaced, for example by a link to another folder, after it was opened.
  void CheckStillInPlace() const;
  // The allocation unit of the folder's file system, as ClusterSize.
  int64_t ClusterSize() const;

  bool RenameNoReplace(const std::string& from, const std::string& to) const;
  bool Delete(const std::string& name) const;

  // Moves the entry `name` to a fresh private name in this folder, recorded in the journal of
  // unfinished outputs as plain data before the move: should this run end before the entry is
  // gone, the next start of any of the programs shreds it. Returns the private name; raises
  // OsError when the move fails (nothing has changed then).
  std::string MoveAside(const std::string& name) const;
  // Gives a moved-aside entry its name `name` back (never replacing an entry there) and ends its
  // record. False, with the entry still aside and recorded, when that fails.
  bool PutBack(const std::string& aside, const std::string& name) const;
  // Renames a moved-aside entry to the private name whose random part is `ch` repeated, its
  // record moving along. Returns the entry's name afterwards (unchanged when the rename failed).
  std::string RenameAside(const std::string& aside, char ch) const;
  // Deletes a moved-aside entry and ends its record; false (errno) when the deletion failed.
  bool DeleteAside(const std::string& aside) const;
  // The full path of the entry `name`.
  std::string PathOf(const std::string& name) const { return path_ + name; }

 private:
  ShredFolder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;  // with a trailing "/"; absolute on POSIX systems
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
