#include "shellext/commands.h"

namespace vm::shellext {

InvokeCheck CheckInvokeVerb(std::uintptr_t verb) {
  if ((verb >> 16) != 0) return InvokeCheck::kNamedVerb;
  if (verb != 0) return InvokeCheck::kUnknownOffset;
  return InvokeCheck::kRun;
}

CommandStringCheck CheckCommandString(std::uintptr_t command, unsigned request) {
  if (command != 0) return CommandStringCheck::kUnknownCommand;
  return request == kWideHelpTextRequest ? CommandStringCheck::kCopyHelpText
                                         : CommandStringCheck::kNothing;
}

}  // namespace vm::shellext
