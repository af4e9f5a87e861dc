// The window of a self-extracting program, carried inside it as a program of its own that links
// Qt 6, so that the program itself needs no library but the C library.
#pragma once

#include <optional>
#include <string>

namespace vm::stubs {

// Starts the window program whose bytes, compressed with gzip, lie from `begin` to `end`: first
// a trial run, which
// shows whether the loader finds Qt 6 and Qt a display, then, replacing the running program,
// the window for the program file `ownProgramPath`. Returns nullopt when the window cannot open
// here (the program then works in the terminal); once the window runs it does not return.
std::optional<int> RunCarriedWindow(const unsigned char* begin, const unsigned char* end,
                                    const std::string& programName,
                                    const std::string& ownProgramPath);

}  // namespace vm::stubs
