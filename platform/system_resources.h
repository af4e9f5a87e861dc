// What the machine offers the process: the processors it may run on and the physical memory.
#pragma once

#include <cstdint>

namespace vm::platform {

// The processors this process may run on (its affinity mask), at least 1.
int AvailableProcessors();

// The physical memory of the machine in bytes, or 0 when the system does not say.
int64_t PhysicalMemoryBytes();

}  // namespace vm::platform
