#include "shellext/windows/registration.h"

#include <olectl.h>

#include <string>
#include <vector>

#include "shellext/windows/server_state.h"

namespace vm::shellext {
namespace {

const std::wstring kClassKey = std::wstring(L"CLSID\\") + kContextMenuHandlerClsidText;
const std::wstring kServerKey = kClassKey + L"\\InprocServer32";

// The library's full path; its short 8.3 form when it contains a blank (the long one when the
// volume has no short names).
std::wstring LibraryPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(ServerModule(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  std::wstring path(buffer.begin(), buffer.end());
  if (path.find(L' ') == std::wstring::npos) return path;
  const DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (needed == 0) return path;
  std::vector<wchar_t> shortPath(needed, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), needed);
  if (length == 0 || length >= needed) return path;
  return std::wstring(shortPath.data(), length);
}

bool WriteDefaultValue(const std::wstring& keyName, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, keyName.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LSTATUS status =
      RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool DeleteKey(const std::wstring& keyName) {
  const LSTATUS status = RegDeleteKeyW(HKEY_CLASSES_ROOT, keyName.c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace

HRESULT RegisterServer() {
  const std::wstring path = LibraryPath();
  if (path.empty() || !WriteDefaultValue(kClassKey, kContextMenuHandlerDescription) ||
      !WriteDefaultValue(kServerKey, path)) {
    return SELFREG_E_CLASS;
  }
  return S_OK;
}

HRESULT UnregisterServer() {
  return DeleteKey(kServerKey) && DeleteKey(kClassKey) ? S_OK : SELFREG_E_CLASS;
}

}  // namespace vm::shellext
