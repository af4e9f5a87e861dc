#include "cli/cli_language.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

#include "app/startup.h"
#include "platform/settings_store.h"

namespace vm::cli {
namespace {

Language& Instance() {
  static Language language;
  return language;
}

class MissingFilesReporter : public LanguageView {
 public:
  void LanguageFilesMissing(const std::string& text) override {
    std::fprintf(stderr, "vaultmere-cli: %s\n", TerminalText(text).c_str());
  }
};

}  // namespace

std::string TerminalText(std::string text) {
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  return text;
}

bool LoadCliLanguage(const std::optional<std::string>& code) {
  std::string chosen;
  if (code) {
    chosen = *code;
  } else {
    platform::SettingsStore store;
    chosen = platform::AppSettings(store).Language().value_or(DefaultLanguageCode());
  }
  MissingFilesReporter reporter;
  if (!Instance().Load("de", nullptr, &reporter)) return false;
  return Instance().Load(chosen, nullptr, &reporter);
}

std::optional<std::string> MissingLanguageProblem(const std::optional<std::string>& code) {
  if (!code) return std::nullopt;
  std::string lower = *code;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (Instance().Code() == lower) return std::nullopt;
  std::set<std::string> codes;
  std::error_code error;
  for (std::filesystem::directory_iterator it(Instance().folder(), error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".ini") codes.insert(it->path().stem().string());
  }
  std::string available;
  for (const std::string& c : codes) available += (available.empty() ? "" : ", ") + c;
  return Text("NoSuchLanguage", {*code, available});
}

const Language& Texts() {
  return Instance();
}

std::string Text(std::string_view key, const std::vector<std::string>& args) {
  return TerminalText(FillIn(Instance().CliText(key), args));
}

}  // namespace vm::cli
