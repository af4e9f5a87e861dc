#include "platform/file_times.h"
#include "platform/os_error.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

// FILETIME counts 100 ns from 1601-01-01, 11644473600 s before the POSIX epoch.
constexpr int64_t kEpochDifference100Ns = 116444736000000000LL;

int64_t ToNs(const FILETIME& time) {
  const int64_t ticks =
      static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (ticks - kEpochDifference100Ns) * 100;
}

FILETIME FromNs(int64_t ns) {
  // Round toward negative infinity to the 100 ns ticks Windows keeps.
  int64_t ticks = ns / 100 - (ns % 100 < 0 ? 1 : 0);
  ticks += kEpochDifference100Ns;
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) & 0xFFFFFFFFu);
  time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
  return time;
}

HANDLE OpenForTimes(const std::string& path, DWORD access) {
  HANDLE handle = ::CreateFileW(WidePath(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw OsError(SetErrnoFromLastError(), path);
  return handle;
}

}  // namespace

FileTimes GetFileTimes(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
    throw OsError(SetErrnoFromLastError(), path);
  }
  return FileTimes{ToNs(data.ftLastAccessTime), ToNs(data.ftLastWriteTime)};
}

void SetFileTimes(const std::string& path, const FileTimes& times) {
  HANDLE handle = OpenForTimes(path, FILE_WRITE_ATTRIBUTES);
  const FILETIME access = FromNs(times.lastAccessNs), write = FromNs(times.lastWriteNs);
  const bool ok = ::SetFileTime(handle, nullptr, &access, &write) != 0;
  const int error = ok ? 0 : SetErrnoFromLastError();
  ::CloseHandle(handle);
  if (!ok) throw OsError(error, path);
}

void CopyFileTimes(const std::string& from, const std::string& to) {
  SetFileTimes(to, GetFileTimes(from));
}

}  // namespace vm::platform
