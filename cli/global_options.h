// The options that hold for the whole program, --lang CODE, --threads N and --quiet, taken from
// before the command and after it alike.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "cli/commands.h"

namespace vm::cli {

struct GlobalOptions {
  std::optional<std::string> language;
  std::optional<std::string> threads;
  bool quiet = false;
};

// The options of a synopsis that take a value: those followed by a placeholder, as
// "[--level N]" or "[--mode originals|copies]".
std::set<std::string> OptionsWithValue(std::string_view synopsis);

// Removes the global options, in the forms "--lang CODE" and "--lang=CODE", from the front of
// `args`. False, with the option in `*missing`, when one lacks its value.
bool TakeLeadingGlobalOptions(Args& args, GlobalOptions* options, std::string* missing);

// Removes the global options from the arguments of a command, up to a "--". The value of one
// of the command's own options (`withValue`) is never taken for one. False as above.
bool TakeCommandGlobalOptions(Args& args, const std::set<std::string>& withValue,
                              GlobalOptions* options, std::string* missing);

}  // namespace vm::cli
