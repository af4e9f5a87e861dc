// The program's terminal: whether a standard stream is one, and reading a line from it unseen.
#pragma once

#include <string>

namespace vm::platform {

enum class StandardStream { kInput, kOutput, kError };

// Makes the terminal show the program's output as the UTF-8 it is: Windows' console reads it in
// its own code page otherwise. Elsewhere there is nothing to do.
void UseUtf8Terminal();

// True when the stream is connected to a terminal.
bool IsTerminal(StandardStream stream);

// Writes `prompt` to the controlling terminal and reads one line from it with echo off, the
// echo restored afterwards. The line break is not stored. False when there is no terminal, or
// when it ends before anything was typed.
bool ReadHiddenLine(const std::string& prompt, std::string* line);

}  // namespace vm::platform
