// Inside the platform layer: the journal of unfinished named outputs that every system's
// OutputFile keeps, and the few facts about processes and files it asks of the system.
#pragma once

#include <string>

namespace vm::platform {

// The marker in the name of every named temporary output; the clean-up at start removes only
// files whose name carries it.
inline constexpr char kTempMarker[] = ".part-";

// Eight random letters and digits that make a temporary name unguessable.
std::string RandomNameSuffix();

// Records a named temporary output (`kind` P plain data, S sealed), and ends its record once it
// was committed or removed.
void JournalAdd(const std::string& path, char kind);
void JournalRemove(const std::string& path);

// Supplied by each system: the name of this run's journal, which tells this process from a
// later one that got the same number ("<pid>-<start time>"); whether the run of a journal name
// is still going on; whether `path` is a regular file of this user that a clean-up may remove.
std::string OwnRunName();
bool RunIsGoingOn(const std::string& runName);
bool IsRemovableLeftover(const std::string& path);

}  // namespace vm::platform
