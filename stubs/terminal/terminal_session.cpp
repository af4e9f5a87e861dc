#include "stubs/terminal/terminal_session.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/paths.h"

namespace vm::stubs {
namespace {

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsOneOf(const std::string& answer, const char* words) {
  std::istringstream list(words);
  for (std::string word; std::getline(list, word, '|');) {
    if (answer == word) return true;
  }
  return false;
}

// A folder typed or given at a terminal: a relative one lies below the working folder; "~" is
// left for the controller, which knows the home folder.
std::string FolderFromTerminal(const std::string& typed) {
  return typed.starts_with("~") ? typed : platform::ExpandFileName(typed);
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

TerminalSession::TerminalSession(TerminalIo& io, TerminalOptions options, bool german)
    : io_(io), options_(std::move(options)), german_(german), texts_(TerminalTextsFor(german)) {}

std::optional<std::string> TerminalSession::Password(bool again) {
  if (options_.passwordStdin) {
    // A script gives one password; a wrong one ends the run.
    if (stdinPasswordTaken_) return std::nullopt;
    stdinPasswordTaken_ = true;
    return io_.ReadLine("");
  }
  if (!io_.InputIsTerminal()) {
    io_.Tell(texts_.noPasswordTerminal);
    return std::nullopt;
  }
  if (again) io_.Tell(texts_.passwordAgain);
  std::optional<std::string> password = io_.ReadHidden(texts_.passwordPrompt);
  if (password && password->empty()) return std::nullopt;
  return password;
}

std::optional<std::string> TerminalSession::Destination(const std::string& programFolder) {
  if (options_.output) return FolderFromTerminal(*options_.output);
  if (options_.yes) return programFolder;
  const std::optional<std::string> answer =
      io_.ReadLine(std::string(texts_.destinationPrompt) + " [" + programFolder + "]: ");
  if (stopped()) return std::nullopt;
  const std::string typed = answer ? Trimmed(*answer) : std::string();
  if (typed.empty()) return programFolder;
  return FolderFromTerminal(typed);
}

bool TerminalSession::ConfirmReplace(const std::string& path) {
  if (options_.yes) return true;
  const std::optional<std::string> answer =
      io_.ReadLine(std::string(texts_.replacePrompt) + path + "? " + texts_.yesNo + " ");
  return answer && IsOneOf(Lowered(Trimmed(*answer)), texts_.yesWords);
}

void TerminalSession::Message(const std::string& text) {
  std::string lines = text;
  std::replace(lines.begin(), lines.end(), '\r', '\n');
  io_.Tell(lines);
}

}  // namespace vm::stubs
