// The PASSWORD-OPTION of the subcommands: --password-file FILE (its text up to the first line
// break), --password-stdin (one line from standard input), --no-password (the empty password);
// without one, the password is asked on the terminal without echo. A password is never taken
// from the command line itself.
#pragma once

#include <optional>
#include <string>

#include "base/secure_wipe.h"
#include "cli/commands.h"

namespace vm::cli {

enum class PasswordSourceKind { kPrompt, kFile, kStdin, kNone };

struct PasswordSource {
  PasswordSourceKind kind = PasswordSourceKind::kPrompt;
  std::string file;
};

// Removes a password option from `args` if present and stores it in `*source`. Returns false
// (with a message in `*error`) for a malformed option such as --password-file without a file.
bool TakePasswordOption(Args& args, PasswordSource* source, std::string* error);

// Reads the password text (UTF-8) from its source. `confirm` asks twice on a terminal (when
// encrypting). Returns nullopt with a message in `*error` on failure.
std::optional<SecretBytes> ReadPasswordText(const PasswordSource& source, bool confirm,
                                            std::string* error);

}  // namespace vm::cli
