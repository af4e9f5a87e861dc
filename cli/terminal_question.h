// Questions asked on the controlling terminal, even while standard input and output are taken.
#pragma once

#include <optional>
#include <string>

namespace vm::cli {

// Asks `text` on the terminal, offering `choices`; an answer among the words of the text
// "YesAnswers" counts as yes. The button words of the main program's questions are replaced by
// the words to type. nullopt when there is no terminal.
std::optional<bool> AskOnTerminal(const std::string& text, const std::string& choices);

}  // namespace vm::cli
