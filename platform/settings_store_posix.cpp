#include "platform/settings_store.h"

#include <charconv>
#include <cstdlib>

#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace vm::platform {
namespace {

std::string_view GroupOf(std::string_view key) {
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  return key;
}

std::optional<int32_t> ParseInteger(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// The store as it is now; a missing or damaged file gives an empty document. `writable` is
// false when the file exists but cannot be read, so that a write never replaces content it
// could not see.
IniFile ReadStore(const std::string& path, bool* writable = nullptr) {
  IniFile ini;
  const IniFile::LoadResult result = ini.Load(path);
  if (writable) *writable = result != IniFile::LoadResult::kUnreadable;
  return ini;
}

// Replaces the file with `text`, which takes the name only once it is whole on the disk.
bool ReplaceFile(const std::string& path, const std::string& text) {
  if (!ForceDirectories(FolderToOpen(path), true)) return false;
  OutputFile output = OutputFile::Create(path);
  return output &&
         output.file().Write(text.data(), static_cast<int64_t>(text.size())) ==
             static_cast<int64_t>(text.size()) &&
         output.Commit();
}

}  // namespace

std::string SettingsStore::DefaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string base =
      config && config[0] == '/' ? std::string(config) : HomeFolder() + "/.config";
  return IncludeTrailingSlash(base) + "Quillon/Vaultmere.ini";
}

bool SettingsStore::ValueExists(std::string_view key, std::string_view name) const {
  return ReadStore(path_).HasKey(GroupOf(key), name);
}

std::optional<int32_t> SettingsStore::ReadInteger(std::string_view key,
                                                  std::string_view name) const {
  const std::optional<std::string> raw = ReadStore(path_).RawValue(GroupOf(key), name);
  return raw ? ParseInteger(*raw) : std::nullopt;
}

std::optional<std::string> SettingsStore::ReadString(std::string_view key,
                                                     std::string_view name) const {
  return ReadStore(path_).String(GroupOf(key), name);
}

bool SettingsStore::WriteValues(std::string_view key,
                                const std::vector<std::pair<std::string, SettingsValue>>& values) {
  bool writable = true;
  IniFile ini = ReadStore(path_, &writable);
  if (!writable) return Fail();
  const std::string_view group = GroupOf(key);
  for (const auto& [name, value] : values) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      ini.SetRawValue(group, name, std::to_string(*i));
    } else if (const auto* b = std::get_if<bool>(&value)) {
      ini.SetRawValue(group, name, *b ? "1" : "0");
    } else {
      ini.SetString(group, name, std::get<std::string>(value));
    }
  }
  return ReplaceFile(path_, ini.ToText()) || Fail();
}

bool SettingsStore::DeleteValue(std::string_view key, std::string_view name) {
  bool writable = true;
  IniFile ini = ReadStore(path_, &writable);
  if (!writable) return Fail();
  if (!ini.HasKey(GroupOf(key), name)) return true;
  ini.RemoveKey(GroupOf(key), name);
  return ReplaceFile(path_, ini.ToText()) || Fail();
}

}  // namespace vm::platform
