#include "app/language.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/messages.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

namespace vm {
namespace {

constexpr std::string_view kMessagesGroup = "Messages";
constexpr std::string_view kFormGroup = "Form";
constexpr std::string_view kCliGroup = "Cli";
constexpr std::string_view kBatchGroup = "Batch";
constexpr std::string_view kUpdateGroup = "Update";
constexpr std::string_view kWindowGroup = "Window";
constexpr std::string_view kFallbackCode = "de";

// Properties that hold one text per entry.
bool IsListProperty(std::string_view property) {
  return property == "Items" || property == "Tabs" || property == "CustomButtons" ||
         property == "Columns";
}

// Whether a language file may give this text of the main window. Only the translatable
// properties count; the window's own caption, the rows of list and tree views, and the controls
// whose texts the program builds itself (version line, language tile, links, error dialog) keep
// what the program puts there.
bool IsTranslatable(std::string_view control, std::string_view property) {
  static constexpr std::string_view kProperties[] = {
      "Caption", "Hint",        "Filter", "Title", "CommandLinkHint", "BrowseDialogText", "Content",
      "Footer",  "Instruction", "Tabs",   "Items", "CustomButtons",   "Columns"};
  static constexpr std::string_view kOwnTexts[] = {
      "LabelEdition",     "LabelVersion",  "AdvMetroTileLanguage",   "LabelProducerLink",
      "LabelWebsiteLink", "LabelMailLink", "AdvMetroTaskDialogError"};
  if (control.empty() || std::find(std::begin(kProperties), std::end(kProperties), property) ==
                             std::end(kProperties)) {
    return false;
  }
  if (std::find(std::begin(kOwnTexts), std::end(kOwnTexts), control) != std::end(kOwnTexts)) {
    return false;
  }
  if (control == "FormMain" && property == "Caption") return false;
  const bool view = control.starts_with("ListView") || control.starts_with("TreeView");
  return !(view && property == "Items");
}

std::string FormKey(std::string_view control, std::string_view property) {
  return std::string(control) + "." + std::string(property);
}

std::string AsciiLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return result;
}

std::string AsciiUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return result;
}

// A code names a file in the language folder and nothing else: letters, digits, "-" and "_".
bool IsPlainCode(std::string_view code) {
  if (code.empty() || code.size() > 32) return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace

const std::vector<int> kUsedMessages = [] {
  std::vector<int> used;
  const auto range = [&used](int from, int to) {
    for (int n = from; n <= to; ++n) used.push_back(n);
  };
  range(1, 14);
  range(16, 17);
  range(20, 78);
  range(81, 82);
  range(84, 85);
  range(87, 90);
  range(92, 92);
  range(94, 108);
  return used;
}();

Language::Language(const std::string& folder, ProgramVersion version)
    : folder_(platform::IncludeTrailingSlash(folder)), version_(version) {}

std::string Language::DefaultFolder() {
  return platform::ProgramFolder() + "lang/";
}

void Language::Apply(const platform::IniFile& ini) {
  for (int n = 1; n <= kMessageCount; ++n) {
    const std::optional<std::string> text = ini.String(kMessagesGroup, "Str" + std::to_string(n));
    if (text && !text->empty()) messages_[static_cast<std::size_t>(n)] = *text;
  }
  for (const std::string& key : ini.Keys(kFormGroup)) {
    const std::size_t dot = key.find_last_of('.');
    if (dot == std::string::npos) continue;
    const std::string_view property = std::string_view(key).substr(dot + 1);
    if (!IsTranslatable(std::string_view(key).substr(0, dot), property)) continue;
    std::vector<std::string>& texts = form_[key];
    if (IsListProperty(property)) {
      if (const auto entries = ini.StringList(kFormGroup, key)) {
        if (texts.size() < entries->size()) texts.resize(entries->size());
        for (std::size_t i = 0; i < entries->size(); ++i) {
          if (!(*entries)[i].empty()) texts[i] = (*entries)[i];
        }
      }
    } else {
      const auto text = ini.String(kFormGroup, key);
      if (text && !text->empty()) texts.assign(1, *text);
    }
    if (texts.empty()) form_.erase(key);
  }
  for (const auto& [group, texts] :
       {std::pair{kCliGroup, &cli_}, std::pair{kBatchGroup, &batch_},
        std::pair{kUpdateGroup, &update_}, std::pair{kWindowGroup, &window_}}) {
    for (const std::string& key : ini.Keys(group)) {
      const auto text = ini.String(group, key);
      if (text && !text->empty()) (*texts)[key] = *text;
    }
  }
}

bool Language::Load(std::string_view code, platform::AppSettings* settings, LanguageView* view) {
  std::string lower = AsciiLower(code);
  // A damaged file counts as missing, so that the German file stands in for it.
  platform::IniFile ini;
  const auto loaded = [&](const std::string& c) {
    return IsPlainCode(c) &&
           ini.Load(folder_ + c + ".ini") == platform::IniFile::LoadResult::kLoaded;
  };
  if (!loaded(lower)) {
    lower = std::string(kFallbackCode);
    if (!loaded(lower)) {
      if (view) view->LanguageFilesMissing(std::string(kLanguageFilesMissingText));
      return false;
    }
  }
  Apply(ini);
  code_ = lower;
  if (settings) settings->SetLanguageTexts(code_, Str(msg::kShellMenuText), Str(msg::kShellHelpText));
  if (view) view->LanguageLoaded(*this);
  return true;
}

const std::string& Language::Str(int n) const {
  static const std::string kEmpty;
  if (n < 1 || n > kMessageCount) return kEmpty;
  return messages_[static_cast<std::size_t>(n)];
}

std::optional<std::string> Language::FormText(std::string_view control,
                                              std::string_view property) const {
  const auto it = form_.find(FormKey(control, property));
  if (it == form_.end() || it->second.empty() || it->second[0].empty()) return std::nullopt;
  return it->second[0];
}

std::vector<std::string> Language::FormList(std::string_view control,
                                            std::string_view property) const {
  const auto it = form_.find(FormKey(control, property));
  return it == form_.end() ? std::vector<std::string>() : it->second;
}

namespace {
const std::string& Lookup(const std::map<std::string, std::string, std::less<>>& texts,
                          std::string_view key) {
  static const std::string kEmpty;
  const auto it = texts.find(key);
  return it == texts.end() ? kEmpty : it->second;
}
}  // namespace

const std::string& Language::CliText(std::string_view key) const {
  return Lookup(cli_, key);
}

const std::string& Language::BatchText(std::string_view key) const {
  return Lookup(batch_, key);
}

const std::string& Language::UpdateText(std::string_view key) const {
  return Lookup(update_, key);
}

const std::string& Language::WindowText(std::string_view key) const {
  return Lookup(window_, key);
}

std::string Language::VersionLine() const {
  return Str(msg::kVersionCaption) + " " + VersionText(version_);
}

std::string Language::TileCaption() const {
  return AsciiUpper(code_.substr(0, 2));
}

std::array<std::string, 10> Language::CrashReporterTexts() const {
  std::array<std::string, 10> texts;
  for (int n = 1; n <= 10; ++n) texts[static_cast<std::size_t>(n - 1)] = Str(n);
  return texts;
}

std::vector<std::string> LanguageMenuCaptions(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || typeError) continue;
    const std::string name = it->path().filename().string();
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".ini") == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> captions;
  for (const std::string& name : names) captions.push_back(AsciiUpper(name.substr(0, 2)));
  return captions;
}

std::string LanguageCodeFromCaption(std::string_view caption) {
  std::string code(caption);
  code.erase(std::remove(code.begin(), code.end(), '&'), code.end());
  return code;
}

std::string FillIn(std::string_view text, const std::vector<std::string>& args) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      if (n < args.size()) {
        result += args[n];
        ++i;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}

}  // namespace vm
