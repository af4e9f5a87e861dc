#include "shellext/windows/user_settings.h"

#include <windows.h>

#include <vector>

#include "shellext/menu_texts.h"
#include "shellext/windows/wide.h"

namespace vm::shellext {

std::optional<std::u16string> ReadUserSetting(std::string_view valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, WidenAscii(kSettingsKey).c_str(), 0, KEY_QUERY_VALUE,
                    &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::wstring name = WidenAscii(valueName);
  std::optional<std::u16string> text;
  DWORD type = 0;
  DWORD bytes = 0;
  LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes);
  // The value may grow between the two calls; ask again with the new size then.
  for (int attempt = 0; attempt < 3 && status == ERROR_SUCCESS; ++attempt) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) break;
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    status = RegQueryValueExW(key, name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (status == ERROR_MORE_DATA) {
      bytes = size;
      status = ERROR_SUCCESS;
      continue;
    }
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) break;
    // The stored text need not end in a zero; it ends at the first one.
    std::size_t length = size / sizeof(wchar_t);
    for (std::size_t i = 0; i < length; ++i) {
      if (buffer[i] == L'\0') {
        length = i;
        break;
      }
    }
    text = FromWide(buffer.data(), length);
    break;
  }
  RegCloseKey(key);
  return text;
}

}  // namespace vm::shellext
