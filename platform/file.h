// File services of the platform: an owning file handle with 64-bit positions and the few
// path operations the container needs. Paths are UTF-8 strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vm::platform {

class File {
 public:
  File() = default;
  ~File() { Close(); }
  File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing regular file for reading. `sequential` hints that it is read front to
  // back. Anything else (a folder, a pipe, a device) is refused without waiting on it.
  static File OpenRead(const std::string& path, bool sequential = true);
  // Opens an existing regular file for reading and writing without truncating it.
  static File OpenReadWrite(const std::string& path);
  // Creates the file for reading and writing, replacing any existing file. A symbolic link at
  // the path is replaced itself; the open never follows it to another file.
  static File CreateReplace(const std::string& path, bool sequential = true);
  // Opens the file for appending, creating it readable by the user alone when missing; a
  // symbolic link at the path is refused.
  static File OpenAppend(const std::string& path);
  // Takes ownership of an open file descriptor.
  static File Adopt(int fd) { return File(fd); }
  // Standard input and output, as files of their own (closing them leaves the streams open).
  static File StandardInput();
  static File StandardOutput();
  // True when the file is a regular file, whose size is known and stays put.
  bool IsRegular() const;

  bool valid() const { return fd_ >= 0; }
  explicit operator bool() const { return valid(); }

  // Reads up to `size` bytes, retrying interrupted and partial reads; returns the count read,
  // which is less than `size` only at the end of the file, or -1 on error.
  int64_t Read(void* buffer, int64_t size);
  // Writes all `size` bytes; returns the count written, which is less than `size` on error.
  int64_t Write(const void* buffer, int64_t size);
  bool Seek(int64_t position);
  // The length of the file, or -1 on error.
  int64_t Size() const;
  // The permission bits of the file (mode & 07777), or 0 on error.
  unsigned Permissions() const;
  bool Truncate(int64_t size);
  // Flushes the file's data to the disk.
  bool Sync();
  void Close();

  // True when `path` names this open file itself, under any name (a hard link included). A
  // symbolic link at `path` is not followed: it is a file of its own.
  bool IsSameFileAs(const std::string& path) const;

  int native_handle() const { return fd_; }

 private:
  explicit File(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The error of the last failed file-service call, as a message of the operating system.
std::string LastErrorMessage();

// The file-creation mask of the process, read without changing it.
unsigned CurrentUmask();

bool FileExists(const std::string& path);
// True when the path names a symbolic link (which is not followed).
bool IsSymlink(const std::string& path);
bool DeleteFile(const std::string& path);
// The names of the entries in `folder` but "." and ".."; none when it cannot be listed.
std::vector<std::string> EntryNames(const std::string& folder);
// Renames `from` to `to`, replacing a file at `to` (a link there is replaced itself).
bool RenameReplace(const std::string& from, const std::string& to);
// Flushes the folder entry of `path` to the disk, so that a rename or create in it survives a
// power loss.
bool SyncParentFolder(const std::string& path);

}  // namespace vm::platform
