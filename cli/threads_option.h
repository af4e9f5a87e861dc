// The workers of the container operations: --threads N before the command, else the stored
// Threads setting; 0 or neither chooses them from the processors and the memory.
#pragma once

#include <string>
#include <vector>

namespace vm::cli {

// Removes a leading "--threads N" or "--threads=N" from `args` and sets the container's
// workers from it or, without the option, from the settings. False when N is not a whole
// number from 0 to the largest worker count.
bool TakeThreadsOption(std::vector<std::string>& args);

}  // namespace vm::cli
