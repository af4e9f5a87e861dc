#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "platform/output_file.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

File FromHandle(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return File();
  }
  return File::Adopt(DescriptorOfHandle(handle));
}

DWORD Attributes(const std::string& path) {
  return ::GetFileAttributesW(WidePath(path).c_str());
}

// Clears the read-only attribute that keeps Windows from deleting or replacing a file which
// POSIX would let go; true when there was one to clear.
bool ClearReadOnly(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    return false;
  }
  return ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
}

bool IdentityOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION* info) {
  return ::GetFileInformationByHandle(handle, info) != 0;
}

}  // namespace

File File::OpenRead(const std::string& path, bool sequential) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = EISDIR;
    return File();
  }
  if (IsDevicePath(wide)) {
    errno = EINVAL;
    return File();
  }
  File file =
      FromHandle(::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                               sequential ? FILE_FLAG_SEQUENTIAL_SCAN : 0, nullptr));
  if (file && !file.IsRegular()) {
    file.Close();
    errno = EINVAL;
    return File();
  }
  return file;
}

File File::OpenReadWrite(const std::string& path) {
  const std::wstring wide = WidePath(path);
  if (IsDevicePath(wide)) {
    errno = EINVAL;
    return File();
  }
  // A link is opened as itself, as O_NOFOLLOW refuses it.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    errno = ELOOP;
    return File();
  }
  return FromHandle(::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

File File::CreateReplace(const std::string& path, bool sequential) {
  if (IsSpecialDestination(path)) return File();
  const std::wstring wide = WidePath(path);
  // A link at the destination is replaced itself, never followed to its target.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
      !::DeleteFileW(wide.c_str())) {
    SetErrnoFromLastError();
    return File();
  }
  return FromHandle(
      ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | (sequential ? FILE_FLAG_SEQUENTIAL_SCAN : 0), nullptr));
}

File File::OpenAppend(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    errno = ELOOP;
    return File();
  }
  return FromHandle(::CreateFileW(wide.c_str(), FILE_APPEND_DATA, kShareAll, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

File File::StandardInput() {
  HANDLE copy = INVALID_HANDLE_VALUE;
  ::DuplicateHandle(::GetCurrentProcess(), ::GetStdHandle(STD_INPUT_HANDLE), ::GetCurrentProcess(),
                    &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
  return FromHandle(copy);
}

File File::StandardOutput() {
  HANDLE copy = INVALID_HANDLE_VALUE;
  ::DuplicateHandle(::GetCurrentProcess(), ::GetStdHandle(STD_OUTPUT_HANDLE), ::GetCurrentProcess(),
                    &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
  return FromHandle(copy);
}

bool File::IsRegular() const {
  FILE_BASIC_INFO info;
  return ::GetFileType(HandleOf(fd_)) == FILE_TYPE_DISK &&
         ::GetFileInformationByHandleEx(HandleOf(fd_), FileBasicInfo, &info, sizeof info) &&
         (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

int64_t File::Read(void* buffer, int64_t size) {
  auto* p = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(size - done, 1 << 30));
    DWORD n = 0;
    if (!::ReadFile(HandleOf(fd_), p + done, chunk, &n, nullptr)) {
      // The writer of a pipe closing its end is the pipe's end of file.
      if (::GetLastError() == ERROR_BROKEN_PIPE) break;
      SetErrnoFromLastError();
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
    const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(size - done, 1 << 30));
    DWORD n = 0;
    if (!::WriteFile(HandleOf(fd_), p + done, chunk, &n, nullptr)) {
      SetErrnoFromLastError();
      break;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

bool File::Seek(int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  if (!::SetFilePointerEx(HandleOf(fd_), to, nullptr, FILE_BEGIN)) {
    SetErrnoFromLastError();
    return false;
  }
  return true;
}

int64_t File::Size() const {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(HandleOf(fd_), &size)) {
    SetErrnoFromLastError();
    return -1;
  }
  return size.QuadPart;
}

unsigned File::Permissions() const {
  // Windows has only the read-only attribute: a file anyone may read, and write unless it is set.
  BY_HANDLE_FILE_INFORMATION info;
  if (!IdentityOf(HandleOf(fd_), &info)) return 0;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

bool File::IsSameFileAs(const std::string& path) const {
  HANDLE other = ::CreateFileW(WidePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (other == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION mine, theirs;
  const bool same = IdentityOf(HandleOf(fd_), &mine) && IdentityOf(other, &theirs) &&
                    mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
                    mine.nFileIndexHigh == theirs.nFileIndexHigh &&
                    mine.nFileIndexLow == theirs.nFileIndexLow;
  ::CloseHandle(other);
  return same;
}

bool File::Truncate(int64_t size) {
  // SetEndOfFile cuts at the file position; the position is kept, as ftruncate keeps it.
  LARGE_INTEGER zero{}, position, to;
  to.QuadPart = size;
  const HANDLE handle = HandleOf(fd_);
  if (!::SetFilePointerEx(handle, zero, &position, FILE_CURRENT) ||
      !::SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle)) {
    SetErrnoFromLastError();
    return false;
  }
  return ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) != 0;
}

bool File::Sync() {
  if (::FlushFileBuffers(HandleOf(fd_))) return true;
  // Windows flushes only through a handle that may write. One that may not has written nothing
  // itself, and every output of this program was flushed through its own handle at its commit.
  if (::GetLastError() == ERROR_ACCESS_DENIED) return true;
  SetErrnoFromLastError();
  return false;
}

void File::Close() {
  if (fd_ >= 0) {
    ::_close(fd_);
    fd_ = -1;
  }
}

std::string LastErrorMessage() {
  return std::strerror(errno);
}

unsigned CurrentUmask() {
  return 0;  // Windows has no creation mask: a new file may be read and written
}

bool FileExists(const std::string& path) {
  return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsSymlink(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::vector<std::string> EntryNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  const HANDLE search = ::FindFirstFileW(AllEntriesOf(folder).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(WideToUtf8(name));
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return names;
}

bool DeleteFile(const std::string& path) {
  const std::wstring wide = WidePath(path);
  if (::DeleteFileW(wide.c_str())) return true;
  if (::GetLastError() == ERROR_ACCESS_DENIED && ClearReadOnly(wide) &&
      ::DeleteFileW(wide.c_str())) {
    return true;
  }
  SetErrnoFromLastError();
  return false;
}

bool RenameReplace(const std::string& from, const std::string& to) {
  const std::wstring source = WidePath(from), target = WidePath(to);
  if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  if (::GetLastError() == ERROR_ACCESS_DENIED && ClearReadOnly(target) &&
      ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return true;
  }
  SetErrnoFromLastError();
  return false;
}

bool SyncParentFolder(const std::string&) {
  // NTFS journals its folder entries itself; a folder cannot be flushed by a handle.
  return true;
}

}  // namespace vm::platform
