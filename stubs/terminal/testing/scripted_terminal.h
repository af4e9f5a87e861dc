// Test helper: a TerminalIo that answers from a script of lines and records what the program
// said, so that a terminal face can run its whole flow in a test.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "stubs/terminal/terminal_io.h"

namespace vm::stubs::testing {

class ScriptedTerminal : public TerminalIo {
 public:
  // Set up by the test.
  std::deque<std::string> lines;   // standard input, line by line; its end after the last
  std::deque<std::string> hidden;  // typed at the terminal without echo
  bool inputIsTerminal = true;
  int stopSignal = 0;
  // Called before each read with its prompt (for a test that stops the program there).
  std::function<void(const std::string& prompt)> beforeRead;
  // Called with each progress status as it is shown.
  std::function<void(const std::string& status)> onProgress;

  // What happened.
  std::vector<std::string> said;      // standard output
  std::vector<std::string> told;      // standard error
  std::vector<std::string> prompts;   // in the order asked, hidden ones included
  std::vector<std::string> statuses;  // each progress status once, in order

  void Say(const std::string& line) override { said.push_back(line); }
  void Tell(const std::string& line) override { told.push_back(line); }
  void Progress(const std::string& status, int) override {
    if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
    if (onProgress) onProgress(status);
  }
  std::optional<std::string> ReadLine(const std::string& prompt) override {
    return Take(prompt, lines);
  }
  std::optional<std::string> ReadHidden(const std::string& prompt) override {
    if (!inputIsTerminal) return std::nullopt;
    return Take(prompt, hidden);
  }
  bool InputIsTerminal() const override { return inputIsTerminal; }
  int StopSignal() const override { return stopSignal; }

  bool Told(const std::string& text) const {
    for (const auto& t : told)
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  std::optional<std::string> Take(const std::string& prompt, std::deque<std::string>& from) {
    prompts.push_back(prompt);
    if (beforeRead) beforeRead(prompt);
    if (stopSignal != 0 || from.empty()) return std::nullopt;
    std::string line = from.front();
    from.pop_front();
    return line;
  }
};

}  // namespace vm::stubs::testing
