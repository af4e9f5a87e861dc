#include "platform/file_attributes.h"
#include "platform/os_error.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

DWORD AttributesOrThrow(const std::wstring& wide, const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) throw OsError(SetErrnoFromLastError(), path);
  return attributes;
}

}  // namespace

bool IsRegularFile(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !IsDevicePath(wide) &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ClearFileAttributes(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = AttributesOrThrow(wide, path);
  constexpr DWORD kBlocking =
      FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if ((attributes & kBlocking) == 0) return;
  if (!::SetFileAttributesW(wide.c_str(), attributes & ~kBlocking)) {
    throw OsError(SetErrnoFromLastError(), path);
  }
}

void MakeExecutable(const std::string& path) {
  // Windows runs any program file by its name; there is no permission to add.
  AttributesOrThrow(WidePath(path), path);
}

}  // namespace vm::platform
