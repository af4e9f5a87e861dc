// The program's terminal: whether a standard stream is one, and reading a line from it unseen.
#pragma once

#include <string>

namespace vm::platform {

enum class StandardStream { kInput, kOutput, kError };

// True when the stream is connected to a terminal.
bool IsTerminal(StandardStream stream);

// Writes `prompt` to the controlling terminal and reads one line from it with echo off, the
// echo restored afterwards. The line break is not stored. False when there is no terminal, or
// when it ends before anything was typed.
bool ReadHiddenLine(const std::string& prompt, std::string* line);

}  // namespace vm::platform
