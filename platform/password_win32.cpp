#include <string>

#include "platform/password.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {

std::optional<SecretBytes> PasswordBytesInCharset(std::string_view text, const char* charset,
                                                  bool replace) {
  const unsigned codePage = CodePageOfCharset(charset);
  if (codePage == 0) return std::nullopt;
  if (text.empty()) return SecretBytes(std::string());
  // Broken UTF-8 fails without replacement; with it, each broken sequence becomes "?".
  const DWORD strict = replace ? 0 : MB_ERR_INVALID_CHARS;
  const int wideSize = ::MultiByteToWideChar(CP_UTF8, strict, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0);
  if (wideSize <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  ::MultiByteToWideChar(CP_UTF8, strict, text.data(), static_cast<int>(text.size()), wide.data(),
                        wideSize);
  if (replace) {
    for (wchar_t& c : wide) {
      if (c == 0xFFFD) c = L'?';
    }
  }
  // No best fit: a character the set lacks is "?" (or a failure), never a look-alike.
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultOut = codePage == CP_UTF8 ? nullptr : &usedDefault;
  const int size = ::WideCharToMultiByte(codePage, flags, wide.data(), wideSize, nullptr, 0,
                                         codePage == CP_UTF8 ? nullptr : "?", usedDefaultOut);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    ::WideCharToMultiByte(codePage, flags, wide.data(), wideSize, out.data(), size,
                          codePage == CP_UTF8 ? nullptr : "?", usedDefaultOut);
  }
  SecureWipe(wide.data(), wide.size() * sizeof(wchar_t));
  if (size <= 0 || (usedDefault && !replace)) {
    SecureWipe(out);
    return std::nullopt;
  }
  SecretBytes bytes(out);
  SecureWipe(out);
  return bytes;
}

}  // namespace vm::platform
