// The program's command-line arguments as UTF-8, without the program's own name. On Windows they
// are read from the wide-character command line, since the narrow ones main() gets are in the
// system's code page and lose every character it lacks.
#pragma once

#include <string>
#include <vector>

namespace vm::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace vm::platform
