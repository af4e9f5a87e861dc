#include "platform/system_language.h"
#include "platform/windows_api.h"

namespace vm::platform {

uint16_t SystemDefaultLanguageId() {
  return ::GetUserDefaultUILanguage();
}

}  // namespace vm::platform
