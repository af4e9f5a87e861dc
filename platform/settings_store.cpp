// The parts of the settings store that are the same on every system.
#include "platform/settings_store.h"

#include "platform/file.h"

namespace vm::platform {

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

bool SettingsStore::Fail() {
  lastWriteError_ = LastErrorMessage();
  return false;
}

bool SettingsStore::WriteInteger(std::string_view key, std::string_view name, int32_t value) {
  return WriteValues(key, {{std::string(name), value}});
}

bool SettingsStore::WriteBool(std::string_view key, std::string_view name, bool value) {
  return WriteValues(key, {{std::string(name), value}});
}

bool SettingsStore::WriteString(std::string_view key, std::string_view name,
                                const std::string& value) {
  return WriteValues(key, {{std::string(name), value}});
}

std::optional<bool> SettingsStore::ReadBool(std::string_view key, std::string_view name) const {
  const std::optional<int32_t> value = ReadInteger(key, name);
  return value ? std::optional<bool>(*value != 0) : std::nullopt;
}

}  // namespace vm::platform
