// The workers of the container operations: --threads N, else the stored
// Threads setting; 0 or neither chooses them from the processors and the memory.
#pragma once

#include <optional>
#include <string>

namespace vm::cli {

// Sets the container's workers from the value of --threads or, without the option, from the
// settings. False when the value is not a whole number from 0 to the largest worker count.
bool SetThreadsFromOption(const std::optional<std::string>& value);

}  // namespace vm::cli
