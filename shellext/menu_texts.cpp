#include "shellext/menu_texts.h"

namespace vm::shellext {

std::string ShellTextValueName(ShellText text) {
  return text == ShellText::kCommand ? "ShellLangStr1" : "ShellLangStr2";
}

bool IsGermanLanguageId(uint16_t languageId) {
  switch (languageId) {
    case 0x0407:
    case 0x0807:
    case 0x0C07:
    case 0x1007:
    case 0x1407:
      return true;
    default:
      return false;
  }
}

std::string_view BuiltInText(ShellText text, uint16_t languageId) {
  const bool german = IsGermanLanguageId(languageId);
  if (text == ShellText::kCommand) {
    return german ? "Verschl\u00fcsseln mit Vaultmere" : "Encrypt with Vaultmere";
  }
  return german ? "Dateien verschl\u00fcsseln mit Quillon Vaultmere."
                : "Encrypt files with Quillon Vaultmere.";
}

std::string TextOrBuiltIn(ShellText text, const std::optional<std::string>& stored,
                          uint16_t languageId) {
  if (stored && !stored->empty()) return *stored;
  return std::string(BuiltInText(text, languageId));
}

std::u16string TextOrBuiltIn(ShellText text, const std::optional<std::u16string>& stored,
                             uint16_t languageId) {
  if (stored && !stored->empty()) return *stored;
  return Utf8ToUtf16(BuiltInText(text, languageId));
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

void CopyWithZero(std::u16string_view text, char16_t* buffer, std::size_t size) {
  if (size == 0) return;
  const std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
  text.copy(buffer, length);
  buffer[length] = u'\0';
}

}  // namespace vm::shellext
