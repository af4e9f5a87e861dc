// Keeping a process's memory, with the passwords and keys in it, out of crash dumps.
#pragma once

namespace vm::platform {

// Turns off core dumps of this process for good: the core size limit, soft and hard, goes to
// 0, which the kernel's own dumps and the usual dump collectors honour. (Making the process
// undumpable would also refuse debuggers and the /proc view of its files to the user's other
// processes; the limit leaves both.) On Windows, error reports leave the heap out. Called first
// thing by every program.
void TurnOffCoreDumps();

}  // namespace vm::platform
