// The settings store on a damaged or hostile file: every kind of read, and the text a rewrite
// would make from it, parsed again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vm::fuzz::WriteInput(data, size, "Vaultmere.ini");
  vm::platform::SettingsStore store(path);
  vm::platform::AppSettings settings(store);
  settings.Compression();
  settings.Priority();
  settings.Deletion();
  settings.VerifyBeforeShred();
  settings.Language();
  settings.ShellLangStr1();
  settings.ApplicationPath();

  vm::platform::IniFile ini;
  if (ini.Parse(std::string(reinterpret_cast<const char*>(data), size))) {
    vm::platform::IniFile again;
    again.Parse(ini.ToText());
  }
  return 0;
}
