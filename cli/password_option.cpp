#include "cli/password_option.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "cli/cli_language.h"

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

// Reads one line from the terminal with echo off.
bool PromptHidden(const std::string& prompt, std::string* line) {
  std::FILE* tty = std::fopen("/dev/tty", "r+");
  if (!tty) return false;
  const int fd = fileno(tty);
  termios saved{};
  const bool haveTerm = tcgetattr(fd, &saved) == 0;
  if (haveTerm) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  std::fputs(prompt.c_str(), tty);
  std::fflush(tty);
  int c;
  bool ok = false;
  while ((c = std::fgetc(tty)) != EOF) {
    if (c == '\n' || c == '\r') {
      ok = true;
      break;
    }
    line->push_back(static_cast<char>(c));
  }
  if (haveTerm) tcsetattr(fd, TCSAFLUSH, &saved);
  std::fputc('\n', tty);
  std::fclose(tty);
  return ok || !line->empty();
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
      if (!isatty(STDIN_FILENO) || !PromptHidden(Text("PasswordPrompt"), &text)) {
        *error = Text("NoPasswordGiven");
        SecureWipe(text);
        return std::nullopt;
      }
      if (confirm) {
        std::string again;
        const bool same = PromptHidden(Text("RepeatPasswordPrompt"), &again) && again == text;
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
