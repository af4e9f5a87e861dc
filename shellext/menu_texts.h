// The texts of the context-menu command: the caption of the menu item and its help text, as the
// main program stores them for the current language, or built-in German or English ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vm::shellext {

// The settings key below the user's root and the value names that the menu reads.
inline constexpr std::string_view kSettingsKey = "Software\\Quillon\\Vaultmere";
inline constexpr std::string_view kApplicationPathValue = "ApplicationPath";

enum class ShellText {
  kCommand,  // caption of the menu item
  kHelp,     // help text, shown in the file manager's status bar
};

// "ShellLangStr1" for the caption, "ShellLangStr2" for the help text.
std::string ShellTextValueName(ShellText text);

// True for the five German language identifiers that get the German built-in texts: Germany,
// Switzerland, Austria, Luxembourg and Liechtenstein.
bool IsGermanLanguageId(uint16_t languageId);

// The built-in text (UTF-8) for a language identifier: German for the five above, else English.
std::string_view BuiltInText(ShellText text, uint16_t languageId);

// The stored text unless it is missing or empty, else the built-in text; UTF-8 and UTF-16
// forms of the same rule.
std::string TextOrBuiltIn(ShellText text, const std::optional<std::string>& stored,
                          uint16_t languageId);
std::u16string TextOrBuiltIn(ShellText text, const std::optional<std::u16string>& stored,
                             uint16_t languageId);

// UTF-16 of valid UTF-8 text (the built-in texts).
std::u16string Utf8ToUtf16(std::string_view text);

// Copies `text` with its terminating zero into `buffer` of `size` characters, cut so that the
// zero fits: a buffer of 10 receives the first 9 characters and the zero. A size of 0 writes
// nothing.
void CopyWithZero(std::u16string_view text, char16_t* buffer, std::size_t size);

}  // namespace vm::shellext
