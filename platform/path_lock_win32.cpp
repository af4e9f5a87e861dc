#include <io.h>

#include "platform/os_error.h"
#include "platform/path_lock.h"
#include "platform/path_lock_files.h"
#include "platform/paths.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

std::string LockFileFor(const std::string& path) {
  const std::string expanded = ExpandFileName(path);
  std::wstring name = Utf8ToWide(NameOf(expanded));
  ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  std::string key;
  HANDLE folder = ::CreateFileW(WidePath(FolderToOpen(expanded)).c_str(), 0, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  BY_HANDLE_FILE_INFORMATION info;
  if (folder != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(folder, &info)) {
    key = std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) +
          ":" + std::to_string(info.nFileIndexLow) + "/" + WideToUtf8(name);
  } else {
    key = FolderOf(expanded) + WideToUtf8(name);  // a folder that does not exist yet
  }
  if (folder != INVALID_HANDLE_VALUE) ::CloseHandle(folder);
  return LockFileNamed(key);
}

}  // namespace

std::optional<PathLock> PathLock::TryAcquire(const std::string& path) {
  const std::string lockFile = LockFileFor(path);
  // The lock is the file opened without sharing; the system deletes it when its last handle
  // closes, which a killed process's handles do too. The folder is made when it is missing.
  const auto open = [&lockFile] {
    return ::CreateFileW(WidePath(lockFile).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  };
  HANDLE handle = open();
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_PATH_NOT_FOUND) {
    if (!ForceDirectories(LockFolder(), true)) ThrowLastOsError(LockFolder());
    handle = open();
  }
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Held by another run, or deleted by its holder and not yet gone.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) return std::nullopt;
    throw OsError(SetErrnoFromLastError(), lockFile);
  }
  const int fd = DescriptorOfHandle(handle);
  if (fd < 0) ThrowLastOsError(lockFile);
  return PathLock(fd);
}

void PathLock::Release() {
  if (token_ < 0) return;
  ::_close(static_cast<int>(token_));
  token_ = -1;
}

// Each lock is a file of its own here, which needs nothing kept between locks.
PathLock::Session::Session() = default;
PathLock::Session::~Session() = default;

}  // namespace vm::platform
