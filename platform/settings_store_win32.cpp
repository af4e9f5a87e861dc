// The settings store of Windows: the registry below HKEY_CURRENT_USER, where the shell extension
// and an installer find the values too. Integers and booleans are REG_DWORD values, texts
// REG_SZ. A store's path is "HKEY_CURRENT_USER", optionally followed by "\<subkey>" under which
// the keys lie: the default store's is given by VM_SETTINGS_BRANCH where that is set, so that
// each test run has a branch of its own.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/settings_store.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

constexpr std::string_view kRoot = "HKEY_CURRENT_USER";

// The subkey below HKEY_CURRENT_USER of `key` ("\Software\Quillon\Vaultmere") in the store at
// `path`.
std::wstring SubkeyOf(const std::string& path, std::string_view key) {
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  std::string_view prefix = std::string_view(path).substr(std::min(path.size(), kRoot.size()));
  while (!prefix.empty() && prefix.front() == '\\') prefix.remove_prefix(1);
  std::string subkey(prefix);
  if (!subkey.empty() && !key.empty()) subkey += '\\';
  subkey += key;
  return Utf8ToWide(subkey);
}

// Reads a value's type and data; false when there is no such value.
bool QueryValue(const std::wstring& subkey, std::string_view name, DWORD* type,
                std::vector<BYTE>* data) {
  const std::wstring wideName = Utf8ToWide(name);
  for (int attempt = 0; attempt < 3; ++attempt) {  // the value may grow between the calls
    DWORD size = 0;
    LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, subkey.c_str(), wideName.c_str(),
                                    RRF_RT_ANY | RRF_NOEXPAND, type, nullptr, &size);
    if (status != ERROR_SUCCESS) return false;
    data->assign(size, 0);
    status = ::RegGetValueW(HKEY_CURRENT_USER, subkey.c_str(), wideName.c_str(),
                            RRF_RT_ANY | RRF_NOEXPAND, type, data->data(), &size);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return false;
    data->resize(size);
    return true;
  }
  return false;
}

bool Failed(LSTATUS status) {
  if (status == ERROR_SUCCESS) return false;
  errno = ErrnoFromWindowsError(static_cast<unsigned long>(status));
  return true;
}

}  // namespace

std::string SettingsStore::DefaultPath() {
  const char* branch = std::getenv("VM_SETTINGS_BRANCH");
  return branch && *branch ? std::string(kRoot) + "\\" + branch : std::string(kRoot);
}

bool SettingsStore::ValueExists(std::string_view key, std::string_view name) const {
  DWORD type = 0;
  std::vector<BYTE> data;
  return QueryValue(SubkeyOf(path_, key), name, &type, &data);
}

std::optional<int32_t> SettingsStore::ReadInteger(std::string_view key,
                                                  std::string_view name) const {
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!QueryValue(SubkeyOf(path_, key), name, &type, &data) || type != REG_DWORD ||
      data.size() != sizeof(DWORD)) {
    return std::nullopt;
  }
  DWORD value = 0;
  std::memcpy(&value, data.data(), sizeof value);
  return static_cast<int32_t>(value);
}

std::optional<std::string> SettingsStore::ReadString(std::string_view key,
                                                     std::string_view name) const {
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!QueryValue(SubkeyOf(path_, key), name, &type, &data) ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  // The stored text ends at its first zero, whether or not one was stored.
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
  text.resize(std::wcslen(text.c_str()));
  return WideToUtf8(text);
}

bool SettingsStore::WriteValues(std::string_view key,
                                const std::vector<std::pair<std::string, SettingsValue>>& values) {
  // The registry keeps each value whole; the values of one call are written one after another.
  HKEY handle = nullptr;
  if (Failed(::RegCreateKeyExW(HKEY_CURRENT_USER, SubkeyOf(path_, key).c_str(), 0, nullptr, 0,
                               KEY_SET_VALUE, nullptr, &handle, nullptr))) {
    return Fail();
  }
  bool ok = true;
  for (const auto& [name, value] : values) {
    const std::wstring wideName = Utf8ToWide(name);
    LSTATUS status;
    if (const auto* text = std::get_if<std::string>(&value)) {
      const std::wstring wide = Utf8ToWide(*text);
      status = ::RegSetValueExW(handle, wideName.c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(wide.c_str()),
                                static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    } else {
      const auto* integer = std::get_if<int32_t>(&value);
      const DWORD number = integer ? static_cast<DWORD>(*integer) : std::get<bool>(value) ? 1 : 0;
      status = ::RegSetValueExW(handle, wideName.c_str(), 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&number), sizeof number);
    }
    if (Failed(status)) {
      ok = false;
      break;
    }
  }
  ::RegCloseKey(handle);
  return ok || Fail();
}

bool SettingsStore::DeleteValue(std::string_view key, std::string_view name) {
  HKEY handle = nullptr;
  const LSTATUS opened =
      ::RegOpenKeyExW(HKEY_CURRENT_USER, SubkeyOf(path_, key).c_str(), 0, KEY_SET_VALUE, &handle);
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (Failed(opened)) return Fail();
  const LSTATUS deleted = ::RegDeleteValueW(handle, Utf8ToWide(name).c_str());
  ::RegCloseKey(handle);
  return deleted == ERROR_FILE_NOT_FOUND || !Failed(deleted) || Fail();
}

}  // namespace vm::platform
