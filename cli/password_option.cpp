#include "cli/password_option.h"

#include <algorithm>

#include "cli/cli_language.h"
#include "platform/secret_line.h"
#include "platform/terminal.h"

namespace vm::cli {
namespace {

// The message for a line that could not be read; empty for a stop signal, which the program
// reports once as it ends.
std::string LineProblem(platform::SecretLineResult result, const PasswordSource& source) {
  switch (result) {
    case platform::SecretLineResult::kTooLong:
      return Text("PasswordTooLong", {std::to_string(platform::kMaxSecretLine)});
    case platform::SecretLineResult::kFailed:
      return Text("PasswordFileUnreadable",
                  {source.kind == PasswordSourceKind::kFile ? source.file : "-"});
    default:
      return "";
  }
}

}  // namespace

bool TakePasswordOption(Args& args, PasswordSource* source, std::string* error) {
  int found = 0;
  for (auto it = args.begin(); it != args.end();) {
    if (*it == "--password-file") {
      if (std::next(it) == args.end()) {
        *error = Text("PasswordFileNeedsFile");
        return false;
      }
      *source = {PasswordSourceKind::kFile, *std::next(it)};
      it = args.erase(it, it + 2);
      ++found;
    } else if (*it == "--password-stdin" || *it == "--no-password") {
      source->kind =
          *it == "--no-password" ? PasswordSourceKind::kNone : PasswordSourceKind::kStdin;
      it = args.erase(it);
      ++found;
    } else if (*it == "--") {
      break;
    } else {
      ++it;
    }
  }
  if (found > 1) {
    *error = Text("OnePasswordOption");
    return false;
  }
  return true;
}

std::optional<SecretBytes> ReadPasswordText(const PasswordSource& source, bool confirm,
                                            std::string* error) {
  std::string text;
  switch (source.kind) {
    case PasswordSourceKind::kNone:
      return SecretBytes();
    case PasswordSourceKind::kFile:
    case PasswordSourceKind::kStdin: {
      const platform::SecretLineResult result =
          source.kind == PasswordSourceKind::kFile
              ? platform::ReadSecretLineFromFile(source.file, &text)
              : platform::ReadSecretLineFromInput(&text);
      if (result != platform::SecretLineResult::kRead) {
        *error = LineProblem(result, source);
        return std::nullopt;
      }
      break;
    }
    case PasswordSourceKind::kPrompt: {
      if (!platform::IsTerminal(platform::StandardStream::kInput) ||
          !platform::ReadHiddenLine(Text("PasswordPrompt"), &text)) {
        *error = Text("NoPasswordGiven");
        SecureWipe(text);
        return std::nullopt;
      }
      if (confirm) {
        std::string again;
        const bool same = platform::ReadHiddenLine(Text("RepeatPasswordPrompt"), &again) && again == text;
        SecureWipe(again);
        if (!same) {
          *error = Text("PasswordsDiffer");
          SecureWipe(text);
          return std::nullopt;
        }
      }
      break;
    }
  }
  SecretBytes result(text);
  SecureWipe(text);
  return result;
}

}  // namespace vm::cli
