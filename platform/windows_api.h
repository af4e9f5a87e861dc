// Windows only: <windows.h> for the platform layer's Windows sources, without the macros that
// would rename the layer's own functions (DeleteFile is DeleteFileW there), and the few
// definitions those sources share.
#pragma once

#include <windows.h>
// After <windows.h>, which it needs: ShellExecuteExW, CommandLineToArgvW.
#include <shellapi.h>

#undef DeleteFile

#include "platform/wide_path.h"

namespace vm::platform {

// Every file is opened so that other handles may read, write, rename and delete it, which is
// closest to POSIX: a file that is open can still be renamed over or removed.
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The search pattern of every entry of `folder`, which may end in a separator: the long form
// takes "\\" between components exactly once.
inline std::wstring AllEntriesOf(const std::string& folder) {
  std::wstring pattern = WidePath(folder);
  if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
  return pattern + L'*';
}

// The handle behind a descriptor of the C runtime.
inline HANDLE HandleOf(int fd) {
  return static_cast<HANDLE>(HandleOfDescriptor(fd));
}

}  // namespace vm::platform
