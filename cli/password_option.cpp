#include "cli/password_option.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include "cli/cli_language.h"
#include "platform/terminal.h"

namespace vm::cli {
namespace {

// Cuts the text at its first line break (LF or CR).
void CutAtLineBreak(std::string& text) {
  const auto end = text.find_first_of("\r\n");
  if (end != std::string::npos) {
    SecureWipe(text.data() + end, text.size() - end);
    text.resize(end);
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
    case PasswordSourceKind::kFile: {
      std::ifstream in(source.file, std::ios::binary);
      if (!in) {
        *error = Text("PasswordFileUnreadable", {source.file});
        return std::nullopt;
      }
      text.assign(std::istreambuf_iterator<char>(in), {});
      CutAtLineBreak(text);
      break;
    }
    case PasswordSourceKind::kStdin:
      std::getline(std::cin, text);
      CutAtLineBreak(text);
      break;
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
