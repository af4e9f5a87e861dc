// The checks with which the context-menu handler answers the shell's requests for its one
// command: which command a request names, and what is asked of it.
#pragma once

#include <cstdint>

namespace vm::shellext {

// Help text in wide characters, the one command-string request that is answered with text.
inline constexpr unsigned kWideHelpTextRequest = 5;

enum class InvokeCheck {
  kRun,            // command offset 0: start the main program
  kNamedVerb,      // the verb is a string (a pointer, not a small number): refused
  kUnknownOffset,  // an offset other than the one command: refused
};

// `verb` is the verb field of the invoke request as a number. Only values below 0x10000 are
// command offsets; anything larger is the address of a verb text.
InvokeCheck CheckInvokeVerb(std::uintptr_t verb);

enum class CommandStringCheck {
  kCopyHelpText,    // wide help text of the one command
  kNothing,         // another request for the one command: succeeds without text
  kUnknownCommand,  // not the one command: refused
};

CommandStringCheck CheckCommandString(std::uintptr_t command, unsigned request);

}  // namespace vm::shellext
