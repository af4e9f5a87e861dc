// The texts of the main program in the current language: the message table Str(1) to Str(110),
// the texts of the main window's controls, and the command-line tool's own texts, all taken
// from a language file (a two-letter code and ".ini") in the language folder. The layout of the
// file is described at the top of lang/de.ini.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_version.h"

namespace vm {

namespace platform {
class AppSettings;
class IniFile;
}  // namespace platform

class Language;

// The warning shown when not even the German language file exists.
inline constexpr std::string_view kLanguageFilesMissingText =
    "Sprachdateien nicht gefunden, bitte nehmen Sie\reine Neuinstallation der Software vor!";

// What a language load tells the window.
class LanguageView {
 public:
  virtual ~LanguageView() = default;
  // Not even the German file exists: show `text` in a system-modal warning box titled
  // "Vaultmere"; the owner then ends the application.
  virtual void LanguageFilesMissing(const std::string& text) = 0;
  // A language was loaded: take the form texts, the version line, the caption and hint of the
  // language tile and the crash reporter's texts from `language`.
  virtual void LanguageLoaded(const Language& /*language*/) {}
};

class Language {
 public:
  static constexpr int kMessageCount = 110;

  // `folder` is the language folder, with or without a trailing "/".
  explicit Language(const std::string& folder = DefaultFolder(),
                    ProgramVersion version = CurrentProgramVersion());

  // The language files of the running program: "lang/" in the program folder, in the build
  // as in an installation.
  static std::string DefaultFolder();

  const std::string& folder() const { return folder_; }

  // Loads the language of `code` (lower-cased). When the folder holds no usable file for it
  // (or the code is not a plain language code), "de" is loaded instead; when de.ini is missing
  // too, the view's LanguageFilesMissing is called, nothing changes and false is returned.
  // Texts that the file leaves out or leaves empty keep their previous value. With `settings`,
  // Language, ShellLangStr1 (Str12) and ShellLangStr2 (Str13) are written there.
  bool Load(std::string_view code, platform::AppSettings* settings, LanguageView* view);

  // The lower-case code of the loaded language; empty before the first load.
  const std::string& Code() const { return code_; }

  // Message `n` (1 to 110); empty for other numbers and for messages no file has given.
  const std::string& Str(int n) const;

  // A text of the main window: `property` of `control` (Caption, Hint, Filter, Title, ...).
  // nullopt when no loaded file has given it, so the window keeps its built-in text. Files
  // never give the window's own caption (FormMain), the rows of list and tree views, other
  // properties than the translatable ones, or the texts of LabelEdition, LabelVersion,
  // AdvMetroTileLanguage, LabelProducerLink, LabelWebsiteLink, LabelMailLink and
  // AdvMetroTaskDialogError, which the program sets itself.
  std::optional<std::string> FormText(std::string_view control, std::string_view property) const;
  // A list property (Items, Tabs, CustomButtons, Columns): one text per entry; an entry that
  // no file has given is empty.
  std::vector<std::string> FormList(std::string_view control, std::string_view property) const;
  // Every form text given so far, keyed "Control.Property".
  const std::map<std::string, std::vector<std::string>>& FormTexts() const { return form_; }

  // A text of the command-line tool; empty when no loaded file has given it.
  const std::string& CliText(std::string_view key) const;
  // A text of the batches beyond the message table; empty when no loaded file has given it.
  const std::string& BatchText(std::string_view key) const;
  // A text of the update check beyond the message table; empty when no loaded file has given it.
  const std::string& UpdateText(std::string_view key) const;
  // A text of the main window's own messages ("[Window]"), empty when the file lacks it.
  const std::string& WindowText(std::string_view key) const;

  // The caption of the version line: Str14, a blank, the program version (4.2.0.0 reads 4.200).
  std::string VersionLine() const;
  // The caption of the language tile: the first two characters of the code in upper case.
  std::string TileCaption() const;
  // The texts of the crash reporter, Str1 to Str10.
  std::array<std::string, 10> CrashReporterTexts() const;

 private:
  void Apply(const platform::IniFile& ini);

  std::string folder_;
  ProgramVersion version_;
  std::string code_;
  std::array<std::string, kMessageCount + 1> messages_{};  // index 0 unused
  std::map<std::string, std::vector<std::string>> form_;
  std::map<std::string, std::string, std::less<>> cli_;
  std::map<std::string, std::string, std::less<>> batch_;
  std::map<std::string, std::string, std::less<>> update_;
  std::map<std::string, std::string, std::less<>> window_;
};

// The items of the language menu: for every "*.ini" file in the folder, in name order, its
// first two characters in upper case.
std::vector<std::string> LanguageMenuCaptions(const std::string& folder);
// The code that a menu item loads: its caption without any "&".
std::string LanguageCodeFromCaption(std::string_view caption);

// The message numbers the program shows; both shipped language files define each of them.
extern const std::vector<int> kUsedMessages;

// Replaces "%1" to "%9" in `text` by the arguments (a placeholder without an argument stays).
std::string FillIn(std::string_view text, const std::vector<std::string>& args);

}  // namespace vm
