#include <cstdlib>

#include "platform/system_language.h"

namespace vm::platform {

uint16_t SystemDefaultLanguageId() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageIdFromLocale(value);
  }
  return LanguageIdFromLocale("");
}

}  // namespace vm::platform
