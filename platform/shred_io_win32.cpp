#include <io.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/os_error.h"
#include "platform/paths.h"
#include "platform/shred_io.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

EntryKind KindOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::kSymlink;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::kDirectory;
  return EntryKind::kRegular;
}

// The number of names of the entry itself (a link is not followed); 1 when it cannot be read.
int64_t LinkCount(const std::wstring& wide) {
  HANDLE handle = ::CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 1;
  BY_HANDLE_FILE_INFORMATION info;
  const int64_t links = ::GetFileInformationByHandle(handle, &info) ? info.nNumberOfLinks : 1;
  ::CloseHandle(handle);
  return links;
}

// Fills the object's identity (volume and file index) and change time from an open handle.
void FillIdentity(HANDLE handle, EntryInfo* entry) {
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO basic;
  if (::GetFileInformationByHandle(handle, &info)) {
    entry->device = info.dwVolumeSerialNumber;
    entry->inode = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  }
  if (::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
    entry->changeNs = basic.ChangeTime.QuadPart * 100;
  }
}

// The identity of the entry (of a link itself unless `follow`); zeros when it cannot be read.
EntryInfo IdentityOf(const std::wstring& wide, bool follow = false) {
  EntryInfo entry{EntryKind::kOther, 0, 1};
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE handle = ::CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return entry;
  FillIdentity(handle, &entry);
  ::CloseHandle(handle);
  return entry;
}

}  // namespace

std::optional<EntryInfo> LookUpEntry(const std::string& path) {
  const std::wstring wide = WidePath(path);
  if (IsDevicePath(wide)) return EntryInfo{EntryKind::kOther, 0, 1};
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    const int error = SetErrnoFromLastError();
    if (error == ENOENT || error == ENOTDIR) return std::nullopt;
    throw OsError(error, path);
  }
  const EntryKind kind = KindOf(data.dwFileAttributes);
  const int64_t size =
      kind == EntryKind::kRegular
          ? static_cast<int64_t>((uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow)
          : 0;
  EntryInfo entry = IdentityOf(wide);
  entry.kind = kind;
  entry.size = size;
  entry.links = kind == EntryKind::kRegular ? LinkCount(wide) : 1;
  return entry;
}

ShredFile ShredFile::Open(const std::string& path, bool allowOtherLinks) {
  const std::optional<EntryInfo> entry = LookUpEntry(path);
  if (!entry) throw OsError(ENOENT, path);
  if (entry->kind != EntryKind::kRegular) ThrowNotOverwritable(entry->kind, path);
  if (entry->links > 1 && !allowOtherLinks) throw FileHasOtherLinks(path);

  // Every write goes through to the disk (FILE_FLAG_WRITE_THROUGH) and, where the volume takes
  // it, past the system cache (FILE_FLAG_NO_BUFFERING, the counterpart of O_DIRECT).
  const std::wstring wide = WidePath(path);
  constexpr DWORD kFlags = FILE_FLAG_WRITE_THROUGH | FILE_FLAG_OPEN_REPARSE_POINT;
  bool direct = true;
  HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                kFlags | FILE_FLAG_NO_BUFFERING, nullptr);
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_INVALID_PARAMETER) {
    direct = false;
    handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, kFlags,
                           nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) throw OsError(SetErrnoFromLastError(), path);
  ShredFile file(DescriptorOfHandle(handle), direct);
  if (file.fd_ < 0) throw OsError(errno, path);
  // The checks after the open catch a swap of the entry in between.
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) throw OsError(SetErrnoFromLastError(), path);
  if (KindOf(info.dwFileAttributes) != EntryKind::kRegular) {
    ThrowNotOverwritable(KindOf(info.dwFileAttributes), path);
  }
  if (info.nNumberOfLinks > 1 && !allowOtherLinks) throw FileHasOtherLinks(path);
  return file;
}

int ShredFile::WriteAt(int64_t offset, const void* data, std::size_t size) {
  return Write(offset, static_cast<const char*>(data), size);
}

int ShredFile::Write(int64_t offset, const char* p, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    OVERLAPPED at{};
    const uint64_t position = static_cast<uint64_t>(offset) + done;
    at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(HandleOf(fd_), p + done, chunk, &written, &at)) {
      if (::GetLastError() == ERROR_INVALID_PARAMETER && direct_) {
        // Misaligned for this volume: go on write-through only, on a handle of its own.
        const HANDLE buffered =
            ::ReOpenFile(HandleOf(fd_), GENERIC_WRITE, kShareAll,
                         FILE_FLAG_WRITE_THROUGH | FILE_FLAG_OPEN_REPARSE_POINT);
        if (buffered != INVALID_HANDLE_VALUE) {
          Close();
          fd_ = DescriptorOfHandle(buffered);
          direct_ = false;
          if (fd_ >= 0) continue;
          return EBADF;
        }
        ::SetLastError(ERROR_INVALID_PARAMETER);
      }
      return SetErrnoFromLastError();
    }
    if (written == 0) return EIO;
    done += written;
  }
  return 0;
}

int ShredFile::TruncateToZero() {
  LARGE_INTEGER zero{};
  if (!::SetFilePointerEx(HandleOf(fd_), zero, nullptr, FILE_BEGIN) ||
      !::SetEndOfFile(HandleOf(fd_))) {
    return SetErrnoFromLastError();
  }
  return 0;
}

void ShredFile::Close() {
  if (fd_ >= 0) {
    ::_close(fd_);
    fd_ = -1;
  }
}

int64_t ClusterSize(const std::string& path) {
  std::vector<wchar_t> root(MAX_PATH + 1);
  const std::wstring wide = WidePath(path);
  // The volume of a path that does not exist would still be named.
  if (::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
    throw OsError(SetErrnoFromLastError(), path);
  }
  if (!::GetVolumePathNameW(wide.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
    throw OsError(SetErrnoFromLastError(), path);
  }
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
  if (!::GetDiskFreeSpaceW(root.data(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &clusters)) {
    throw OsError(SetErrnoFromLastError(), path);
  }
  const int64_t size = int64_t{sectorsPerCluster} * bytesPerSector;
  if (size <= 0 || size > (int64_t{64} << 20)) throw OsError(EINVAL, path);
  return size;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing entry at `to` by itself.
  if (::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), 0)) return true;
  SetErrnoFromLastError();
  return false;
}

bool RenameByLink(const std::string& from, const std::string& to) {
  const std::wstring source = WidePath(from), target = WidePath(to);
  if (!::CreateHardLinkW(target.c_str(), source.c_str(), nullptr)) {
    SetErrnoFromLastError();
    return false;
  }
  if (!::DeleteFileW(source.c_str())) {
    const int error = SetErrnoFromLastError();
    ::DeleteFileW(target.c_str());
    errno = error;
    return false;
  }
  return true;
}

bool FolderIsEmpty(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return false;
  }
  WIN32_FIND_DATAW entry;
  const HANDLE search = ::FindFirstFileW(AllEntriesOf(path).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool empty = true;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") {
      empty = false;
      break;
    }
  } while (::FindNextFileW(search, &entry));
  if (empty && ::GetLastError() != ERROR_NO_MORE_FILES) empty = false;  // the listing failed
  ::FindClose(search);
  return empty;
}

bool RemoveFolder(const std::string& path) {
  if (::RemoveDirectoryW(WidePath(path).c_str())) return true;
  SetErrnoFromLastError();
  return false;
}

// The folder stays open without delete sharing while the file in it is shredded, so that it can
// be neither moved nor replaced meanwhile; the steps then name the file by its path in it.
ShredFolder::~ShredFolder() {
  if (fd_ >= 0) ::_close(fd_);
}

ShredFolder::ShredFolder(ShredFolder&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

std::optional<ShredFolder> ShredFolder::OpenFolderOf(const std::string& path) {
  HANDLE handle = ::CreateFileW(WidePath(FolderToOpen(path)).c_str(), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const int error = SetErrnoFromLastError();
    if (error == ENOENT || error == ENOTDIR) return std::nullopt;
    throw OsError(error, path);
  }
  const int fd = DescriptorOfHandle(handle);
  if (fd < 0) throw OsError(errno, path);
  return ShredFolder(fd, FolderOf(path));
}

std::optional<EntryInfo> ShredFolder::LookUp(const std::string& name) const {
  return LookUpEntry(PathOf(name));
}

ShredFile ShredFolder::OpenFile(const std::string& name, const EntryInfo& checked,
                                bool allowOtherLinks) const {
  const std::string path = PathOf(name);
  if (checked.kind != EntryKind::kRegular) ThrowNotOverwritable(checked.kind, path);
  ShredFile file = ShredFile::Open(path, allowOtherLinks);
  EntryInfo opened{EntryKind::kRegular, 0, 1};
  FillIdentity(HandleOf(file.fd_), &opened);
  if (opened.device != checked.device || opened.inode != checked.inode) {
    throw OsError(kReplacedMeanwhile, path,
                  "was replaced by another file while it was being checked");
  }
  return file;
}

void ShredFolder::CheckStillInPlace() const {
  EntryInfo held{EntryKind::kDirectory, 0, 1};
  FillIdentity(HandleOf(fd_), &held);
  const EntryInfo now = IdentityOf(WidePath(path_.empty() ? std::string("./") : path_), true);
  if (now.device != held.device || now.inode != held.inode) {
    throw OsError(kReplacedMeanwhile, path_,
                  "was moved or replaced by another folder during the deletion; nothing in it "
                  "was changed");
  }
}

int64_t ShredFolder::ClusterSize() const {
  return platform::ClusterSize(path_.empty() ? std::string("./") : path_);
}

bool ShredFolder::RenameNoReplace(const std::string& from, const std::string& to) const {
  return platform::RenameNoReplace(PathOf(from), PathOf(to));
}

bool ShredFolder::Delete(const std::string& name) const {
  if (::DeleteFileW(WidePath(PathOf(name)).c_str())) return true;
  SetErrnoFromLastError();
  return false;
}

}  // namespace vm::platform
