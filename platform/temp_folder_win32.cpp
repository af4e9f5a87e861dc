#include <cerrno>

#include "platform/os_error.h"
#include "platform/output_journal.h"
#include "platform/paths.h"
#include "platform/temp_folder.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {

PrivateTempFolder PrivateTempFolder::Create(const std::string& parent) {
  std::string base = parent;
  if (base.empty()) {
    // The user's temporary folder (TMP, TEMP, else the profile's) is private to the user.
    wchar_t buffer[MAX_PATH + 2];
    const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
    if (length == 0 || length > MAX_PATH + 1) throw OsError(SetErrnoFromLastError(), "%TEMP%");
    base = IncludeTrailingSlash(ForwardSlashes(WideToUtf8(std::wstring_view(buffer, length))));
  }
  std::string folder;
  for (int attempt = 0; attempt < 100; ++attempt) {
    folder = base + "vaultmere-" + RandomNameSuffix().substr(0, 6);
    if (::CreateDirectoryW(WidePath(folder).c_str(), nullptr))
      return PrivateTempFolder(folder + "/");
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw OsError(SetErrnoFromLastError(), folder);
}

}  // namespace vm::platform
