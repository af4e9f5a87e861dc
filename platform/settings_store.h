// The per-user settings store: named values (integers, booleans, strings) grouped under keys.
// On Windows they are values of the registry below HKEY_CURRENT_USER (settings_store_win32.cpp);
// elsewhere they lie in one INI file ($XDG_CONFIG_HOME/Quillon/Vaultmere.ini) in which each key
// is a group, as described here. Every
// change rewrites the file atomically (a temporary file renamed into place), so a reader
// never sees half a file, and every read looks at the file as it is now, so values that another
// process wrote are seen. A missing, unreadable or damaged file reads as empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vm::platform {

// A value to write: an integer, a boolean (stored as the integer 0 or 1) or a text.
using SettingsValue = std::variant<int32_t, bool, std::string>;

class SettingsStore {
 public:
  // $XDG_CONFIG_HOME/Quillon/Vaultmere.ini, with ~/.config when the variable is unset or not
  // an absolute path.
  static std::string DefaultPath();

  explicit SettingsStore(std::string path = DefaultPath());

  const std::string& path() const { return path_; }

  // Keys are written as in the registry ("\Software\Quillon\Vaultmere"); a leading backslash
  // is ignored. Value names are compared exactly.
  bool ValueExists(std::string_view key, std::string_view name) const;
  // nullopt when the value is absent or its text is not a 32-bit decimal integer.
  std::optional<int32_t> ReadInteger(std::string_view key, std::string_view name) const;
  // nullopt as for ReadInteger; any integer other than 0 reads as true.
  std::optional<bool> ReadBool(std::string_view key, std::string_view name) const;
  // nullopt when the value is absent or not valid UTF-8 text.
  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;

  // Each write re-reads the file, changes the named values, and replaces the file, creating the
  // folder (mode 0700) when missing; other keys, values and comments are kept. False when the
  // file cannot be written, and then the file stays as it was.
  bool WriteValues(std::string_view key,
                   const std::vector<std::pair<std::string, SettingsValue>>& values);
  bool WriteInteger(std::string_view key, std::string_view name, int32_t value);
  bool WriteBool(std::string_view key, std::string_view name, bool value);
  bool WriteString(std::string_view key, std::string_view name, const std::string& value);
  // True when the value is gone afterwards (also when it never existed).
  bool DeleteValue(std::string_view key, std::string_view name);

  // Why the last write that failed failed (the system's message); empty before any failure.
  const std::string& LastWriteError() const { return lastWriteError_; }

 private:
  bool Fail();

  std::string path_;
  std::string lastWriteError_;
};

// The values of the main program under "\Software\Quillon\Vaultmere", which the shell
// integration reads too. Reads give nullopt for an absent or unusable value; writes return false
// when the store cannot be written.
class AppSettings {
 public:
  static constexpr std::string_view kKey = "\\Software\\Quillon\\Vaultmere";

  explicit AppSettings(SettingsStore& store) : store_(store) {}

  SettingsStore& store() const { return store_; }

  // 0 ZLib, 1 BZip, 2 PPM, 3 none.
  std::optional<int32_t> Compression() const { return store_.ReadInteger(kKey, "Compression"); }
  // Position 0 to 2 of the priority track bar.
  std::optional<int32_t> Priority() const { return store_.ReadInteger(kKey, "Priority"); }
  // 0 "Dt. Standard", 1 "DoD 5220.22-M", 2 "Gutmann Standard".
  std::optional<int32_t> Deletion() const { return store_.ReadInteger(kKey, "Deletion"); }
  // Format of new containers: 1 (absent: the long-standing format) or 2 (authenticated).
  std::optional<int32_t> ContainerFormat() const {
    return store_.ReadInteger(kKey, "ContainerFormat");
  }
  // Look for a newer version at start; absent means true.
  std::optional<bool> CheckUpdate() const { return store_.ReadBool(kKey, "CheckUpdate"); }
  bool SetCheckUpdate(bool v) { return store_.WriteBool(kKey, "CheckUpdate", v); }
  // Decode and compare each new container before its plain original is shredded; absent
  // means true.
  // "linux" or "windows": the system self-extracting programs are made for.
  std::optional<std::string> SfxTarget() const { return store_.ReadString(kKey, "SfxTarget"); }
  std::optional<bool> VerifyBeforeShred() const {
    return store_.ReadBool(kKey, "VerifyBeforeShred");
  }
  // Two-letter code of the language file in use.
  std::optional<std::string> Language() const { return store_.ReadString(kKey, "Language"); }
  bool SetLanguage(const std::string& v) { return store_.WriteString(kKey, "Language", v); }
  // Caption and help text of the file-manager menu entry.
  std::optional<std::string> ShellLangStr1() const {
    return store_.ReadString(kKey, "ShellLangStr1");
  }
  std::optional<std::string> ShellLangStr2() const {
    return store_.ReadString(kKey, "ShellLangStr2");
  }
  // Base address of the update server; absent means the program's built-in one.
  std::optional<std::string> UpdateServer() const {
    return store_.ReadString(kKey, "UpdateServer");
  }
  // Full path of the main program, written at installation.
  std::optional<std::string> ApplicationPath() const {
    return store_.ReadString(kKey, "ApplicationPath");
  }
  bool SetApplicationPath(const std::string& v) {
    return store_.WriteString(kKey, "ApplicationPath", v);
  }

  // Workers of the container operations; 0 or absent chooses them from processors and memory.
  std::optional<int32_t> Threads() const { return store_.ReadInteger(kKey, "Threads"); }

  // Writes the three values of a language load in one rewrite.
  bool SetLanguageTexts(const std::string& code, const std::string& shellText,
                        const std::string& shellHelp) {
    return store_.WriteValues(
        kKey, {{"Language", code}, {"ShellLangStr1", shellText}, {"ShellLangStr2", shellHelp}});
  }
  // Writes the choices of the settings panel in one rewrite.
  bool SetPanelChoices(int32_t compression, int32_t priority, int32_t deletion,
                       bool verifyBeforeShred, int32_t containerFormat,
                       const std::string& sfxTarget) {
    return store_.WriteValues(kKey, {{"Compression", compression},
                                     {"Priority", priority},
                                     {"Deletion", deletion},
                                     {"VerifyBeforeShred", verifyBeforeShred},
                                     {"ContainerFormat", containerFormat},
                                     {"SfxTarget", sfxTarget}});
  }

 private:
  SettingsStore& store_;
};

}  // namespace vm::platform
