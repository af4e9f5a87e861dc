// The archive program in the terminal: it asks for the password (again after a wrong one,
// where someone can answer), lists the archive, extracts every entry or those named on the
// command line into the destination it asks for, asks before it replaces a file, shows the
// progress, and destroys the decrypted archive at the end and on a stop signal; the controller
// decides everything else.
#pragma once

#include "stubs/archive/archive_controller.h"
#include "stubs/common/stub_engine.h"
#include "stubs/terminal/terminal_session.h"

namespace vm::stubs {

// Runs the program's whole flow; returns its exit code (0 every chosen entry extracted or the
// archive listed, 1 otherwise, 128 + signal when stopped).
int RunArchiveTerminal(const ArchiveSetup& setup, StubEngine& engine, TerminalSession& session);

}  // namespace vm::stubs
