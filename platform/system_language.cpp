#include "platform/system_language.h"

#include <cstdlib>
#include <string>

namespace vm::platform {
namespace {

struct LanguageEntry {
  const char* language;  // ISO 639 code of the locale name
  uint16_t primary;      // primary language number of the identifier
};

struct TerritoryEntry {
  const char* language;
  const char* territory;  // ISO 3166 code of the locale name
  uint16_t sublanguage;
};

constexpr LanguageEntry kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
    {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16},
    {"rm", 0x17}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C},
    {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22},
    {"be", 0x23}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29},
    {"vi", 0x2A}, {"hy", 0x2B}, {"eu", 0x2D}, {"mk", 0x2F}, {"af", 0x36}, {"ka", 0x37},
    {"hi", 0x39}, {"ms", 0x3E}, {"ga", 0x3C}, {"sw", 0x41}, {"bn", 0x45}, {"ta", 0x49},
    {"gl", 0x56}, {"cy", 0x52}, {"lb", 0x6E},
};

// Sublanguages other than the default (1); the default needs no row.
constexpr TerritoryEntry kTerritories[] = {
    {"de", "CH", 2},  {"de", "AT", 3},  {"de", "LU", 4},  {"de", "LI", 5},  {"en", "GB", 2},
    {"en", "AU", 3},  {"en", "CA", 4},  {"en", "NZ", 5},  {"en", "IE", 6},  {"en", "ZA", 7},
    {"en", "JM", 8},  {"en", "BZ", 10}, {"en", "TT", 11}, {"en", "ZW", 12}, {"en", "PH", 13},
    {"en", "IN", 16}, {"en", "MY", 17}, {"en", "SG", 18}, {"fr", "BE", 2},  {"fr", "CA", 3},
    {"fr", "CH", 4},  {"fr", "LU", 5},  {"fr", "MC", 6},  {"it", "CH", 2},  {"nl", "BE", 2},
    {"sv", "FI", 2},  {"pt", "PT", 2},  {"nn", "NO", 2},  {"es", "ES", 3},  {"es", "MX", 2},
    {"es", "GT", 4},  {"es", "CR", 5},  {"es", "PA", 6},  {"es", "DO", 7},  {"es", "VE", 8},
    {"es", "CO", 9},  {"es", "PE", 10}, {"es", "AR", 11}, {"es", "EC", 12}, {"es", "CL", 13},
    {"es", "UY", 14}, {"es", "PY", 15}, {"es", "BO", 16}, {"es", "SV", 17}, {"es", "HN", 18},
    {"es", "NI", 19}, {"es", "PR", 20}, {"es", "US", 21}, {"zh", "CN", 2},  {"zh", "HK", 3},
    {"zh", "SG", 4},  {"zh", "MO", 5},
};

constexpr uint16_t kEnglishUnitedStates = 0x0409;

uint16_t MakeLanguageId(uint16_t primary, uint16_t sublanguage) {
  return static_cast<uint16_t>((sublanguage << 10) | primary);
}

}  // namespace

uint16_t LanguageIdFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::size_t end = locale.find_first_of(".@");
  const std::string_view name = locale.substr(0, end);
  const std::size_t underscore = name.find('_');
  std::string language(name.substr(0, underscore));
  std::string territory(underscore == std::string_view::npos ? std::string_view()
                                                             : name.substr(underscore + 1));
  for (char& c : language) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  for (char& c : territory) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);

  for (const LanguageEntry& entry : kLanguages) {
    if (language != entry.language) continue;
    uint16_t sublanguage = 1;
    for (const TerritoryEntry& t : kTerritories) {
      if (language == t.language && territory == t.territory) sublanguage = t.sublanguage;
    }
    // Taiwan is the default sublanguage of Chinese.
    if (language == "zh" && territory == "TW") sublanguage = 1;
    return MakeLanguageId(entry.primary, sublanguage);
  }
  return kEnglishUnitedStates;
}

bool SystemLanguageIsGerman() {
  return PrimaryLanguageId(SystemDefaultLanguageId()) == kLangGerman;
}

}  // namespace vm::platform
