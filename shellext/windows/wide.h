// UTF-16 text of the core as the wide characters of the Windows interfaces, which have the same
// 16-bit units.
#pragma once

#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

namespace vm::shellext {

inline const wchar_t* AsWide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline std::u16string FromWide(const wchar_t* text, std::size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

// Wide form of an ASCII name (key and value names).
inline std::wstring WidenAscii(std::string_view ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

}  // namespace vm::shellext
