// The language of vaultmere-cli's own messages: --lang CODE, else the stored Language setting,
// else the system language, taken from the program's language files. The tool only reads the
// settings; choosing a language here never changes the main program's choice.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/language.h"

namespace vm::cli {

// Loads the German texts and then those of the language chosen (so that a text the chosen file
// lacks reads German). False, after printing the reason to standard error, when the language
// files are missing.
bool LoadCliLanguage(const std::optional<std::string>& code);

// When `code` was asked for but has no language file (the German texts were loaded instead),
// the problem to report, naming the languages there are; nullopt otherwise.
std::optional<std::string> MissingLanguageProblem(const std::optional<std::string>& code);

// The texts loaded by LoadCliLanguage.
const Language& Texts();

// A message with its carriage returns (the line breaks inside messages) as line feeds.
std::string TerminalText(std::string text);

// The tool's text `key` with %1, %2, ... filled in and its carriage returns as line feeds.
std::string Text(std::string_view key, const std::vector<std::string>& args = {});

}  // namespace vm::cli
