#include "platform/windows_api.h"

#include "platform/system_language.h"

namespace vm::platform {

uint16_t SystemDefaultLanguageId() {
  return ::GetUserDefaultUILanguage();
}

}  // namespace vm::platform
