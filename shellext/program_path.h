// Files that lie beside the main program, found through its full path in the settings.
#pragma once

#include <string>
#include <string_view>

namespace vm::shellext {

// The folder of `applicationPath` (up to and including its last backslash, slash or drive
// colon) followed by `name`; empty when the path names no folder, so that nothing is looked
// up relative to whatever the current folder happens to be.
std::u16string BesideProgram(std::u16string_view applicationPath, std::u16string_view name);

}  // namespace vm::shellext
