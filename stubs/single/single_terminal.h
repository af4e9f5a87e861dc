// The single-file program in the terminal: it says which file it holds, asks for the password
// (again after a wrong one, where someone can answer) and the destination, asks before it
// replaces a file and shows the progress; the controller decides everything else.
#pragma once

#include "stubs/common/stub_engine.h"
#include "stubs/single/single_controller.h"
#include "stubs/terminal/terminal_session.h"

namespace vm::stubs {

// Runs the program's whole flow; returns its exit code (0 decrypted or listed, 1 not
// decrypted, 128 + signal when stopped).
int RunSingleTerminal(const SingleSetup& setup, StubEngine& engine, TerminalSession& session);

}  // namespace vm::stubs
