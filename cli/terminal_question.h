// Questions asked on the controlling terminal, even while standard input and output are taken.
#pragma once

#include <optional>
#include <string>

namespace vm::cli {

// A question of the main program's texts as asked on a terminal: its button words ("Click OK")
// replaced by the words to type, its carriage returns by line feeds.
std::string QuestionToType(std::string text);

// Asks `text` on the terminal, offering `choices`; an answer among the words of the text
// "YesAnswers" counts as yes. The question reads as QuestionToType gives it. nullopt when there
// is no terminal.
std::optional<bool> AskOnTerminal(const std::string& text, const std::string& choices);

}  // namespace vm::cli
