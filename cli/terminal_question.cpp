#include "cli/terminal_question.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "cli/cli_language.h"

namespace vm::cli {
namespace {

std::string AsciiLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// True when `answer` is one of the blank-separated words of the text "YesAnswers", in any case.
bool IsYes(const std::string& answer) {
  const std::string lower = AsciiLower(answer);
  std::istringstream words(Text("YesAnswers"));
  for (std::string word; words >> word;) {
    if (AsciiLower(word) == lower) return true;
  }
  return false;
}

}  // namespace

std::string QuestionToType(std::string text) {
  text = TerminalText(std::move(text));
  for (const auto& [button, keys] : {std::pair{"ClickOkWords", "TypeOkWords"},
                                     std::pair{"OrCancelWords", "OrTypeCancelWords"}}) {
    const std::string from = Text(button);
    const std::string to = Text(keys);
    for (auto at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

std::optional<bool> AskOnTerminal(const std::string& text, const std::string& choices) {
  std::FILE* tty = std::fopen("/dev/tty", "r+");
  if (!tty) return std::nullopt;
  std::fprintf(tty, "%s\n%s ", QuestionToType(text).c_str(), choices.c_str());
  std::fflush(tty);
  std::string answer;
  for (int c; (c = std::fgetc(tty)) != EOF && c != '\n';) answer.push_back(static_cast<char>(c));
  std::fclose(tty);
  return IsYes(answer);
}

}  // namespace vm::cli
