// The system's default language as a Windows language identifier, derived from the locale of
// the process environment, so that code choosing texts by language reads alike on every system.
#pragma once

#include <cstdint>
#include <string_view>

namespace vm::platform {

// Primary language numbers of the identifiers (the low 10 bits).
inline constexpr uint16_t kLangGerman = 0x07;
inline constexpr uint16_t kLangEnglish = 0x09;

// The identifier of a locale name such as "de_AT.UTF-8" or "en_GB@euro": de_DE 0x0407, de_CH
// 0x0807, de_AT 0x0C07, de_LU 0x1007, de_LI 0x1407, en_US 0x0409, ... A language without its
// territory (or with one the table lacks) gets the language's default sublanguage; "C",
// "POSIX", an empty name and unknown languages give en_US (0x0409).
uint16_t LanguageIdFromLocale(std::string_view locale);

// The identifier of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
uint16_t SystemDefaultLanguageId();

inline uint16_t PrimaryLanguageId(uint16_t languageId) {
  return languageId & 0x3FF;
}

// True when the primary language of the system's default language is German.
bool SystemLanguageIsGerman();

}  // namespace vm::platform
