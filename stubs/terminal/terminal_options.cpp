#include "stubs/terminal/terminal_options.h"

namespace vm::stubs {

bool TerminalOptions::WantsTerminal() const {
  return terminal || passwordStdin || output || list || yes || !names.empty();
}

TerminalOptions ParseTerminalOptions(const std::vector<std::string>& arguments, bool takesNames) {
  TerminalOptions options;
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size() && options.error == UsageError::kNone; ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      if (takesNames) {
        options.names.push_back(argument);
      } else {
        options.error = UsageError::kUnexpectedArgument;
        options.errorArgument = argument;
      }
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--terminal") {
      options.terminal = true;
    } else if (argument == "--password-stdin") {
      options.passwordStdin = true;
    } else if (argument == "--list" || argument == "-l") {
      options.list = true;
    } else if (argument == "--yes" || argument == "-y") {
      options.yes = true;
    } else if (argument == "--output" || argument == "-o") {
      if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
        options.error = UsageError::kOutputNeedsFolder;
        options.errorArgument = argument;
      } else {
        options.output = arguments[++i];
      }
    } else if (argument.starts_with("--output=") && argument.size() > 9) {
      options.output = argument.substr(9);
    } else {
      options.error = UsageError::kUnknownOption;
      options.errorArgument = argument;
    }
  }
  return options;
}

}  // namespace vm::stubs
