// The command line of a self-extracting program: what makes it work in the terminal instead of
// its window, and the answers a script gives beforehand.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vm::stubs {

enum class UsageError { kNone, kUnknownOption, kUnexpectedArgument, kOutputNeedsFolder };

struct TerminalOptions {
  bool help = false;
  bool version = false;
  bool terminal = false;              // --terminal: the terminal even where the window could open
  bool passwordStdin = false;         // the password is the first line of standard input
  std::optional<std::string> output;  // the destination folder, as given
  bool list = false;                  // say what the program holds, extract nothing
  bool yes = false;                   // replace existing files, take the default destination
  std::vector<std::string> names;     // the archive's entries to extract (all when empty)
  UsageError error = UsageError::kNone;
  std::string errorArgument;  // the argument the usage error is about

  // True when the line asks for the terminal: --terminal or any answer given beforehand.
  bool WantsTerminal() const;
};

// Reads the arguments after the program name. `takesNames`: whether words that are no option
// name entries (the archive program) or are a usage error (the single-file program).
TerminalOptions ParseTerminalOptions(const std::vector<std::string>& arguments, bool takesNames);

}  // namespace vm::stubs
