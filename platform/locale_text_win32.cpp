#include <cstdlib>
#include <string>

#include "platform/locale_text.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {

std::string LocaleCharset() {
  // The ANSI code page of the system, by the names the conversions understand.
  const UINT codePage = ::GetACP();
  return codePage == CP_UTF8 ? std::string("UTF-8") : "CP" + std::to_string(codePage);
}

unsigned CodePageOfCharset(const char* charset) {
  std::string name(charset ? charset : "");
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (name == "UTF-8" || name == "UTF8") return CP_UTF8;
  if (name == "ISO-8859-1" || name == "LATIN1") return 28591;
  if (name == "ISO-8859-15" || name == "LATIN9") return 28605;
  for (const char* prefix : {"WINDOWS-", "CP"}) {
    const std::string p(prefix);
    if (name.rfind(p, 0) == 0 && name.size() > p.size()) {
      const unsigned long number = std::strtoul(name.c_str() + p.size(), nullptr, 10);
      if (number > 0 && ::IsValidCodePage(static_cast<UINT>(number))) return number;
    }
  }
  return 0;
}

std::string TextToUtf8(std::string_view bytes, const char* charset) {
  const unsigned codePage = CodePageOfCharset(charset);
  if (bytes.empty()) return std::string();
  if (codePage == 0) {
    std::string out;
    for (char c : bytes)
      out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\xEF\xBF\xBD";
    return out;
  }
  // Bytes that are no character become U+FFFD on the way to UTF-16.
  const int size =
      ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) {
    ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                          size);
  }
  return WideToUtf8(wide);
}

std::string LocaleTextToUtf8(std::string_view bytes) {
  return TextToUtf8(bytes, LocaleCharset().c_str());
}

}  // namespace vm::platform
