// The command line of a Windows program, written so that the program's own parser (the rules of
// CommandLineToArgvW, which the C runtime follows too) gives every argument back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vm::platform {

// One argument as it must stand on the command line: unchanged when it has no blank, tab,
// line break or quote and is not empty; otherwise in quotes, with every quote and every run of
// backslashes before a quote or before the closing quote doubled up as the parser expects.
std::string QuotedWindowsArgument(std::string_view argument);

// The whole command line: the program's path in quotes (the parser reads the first word without
// escapes, and a Windows path holds no quote), then each argument quoted as above, separated by
// blanks.
std::string WindowsCommandLine(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace vm::platform
