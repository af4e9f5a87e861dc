// What the platform has of file attributes: the kind of an entry, the owner's write permission
// (the counterpart of clearing the read-only, hidden and system attributes) and the execute
// permission of generated programs.
#pragma once

#include <string>

namespace vm::platform {

// True when `path` names a regular file (a link to one counts).
bool IsRegularFile(const std::string& path);
// True when `path` names a folder (a link to one counts).
bool IsFolder(const std::string& path);

// Gives the owner write permission on the file, so that it can be overwritten and deleted.
// Raises OsError on failure.
void ClearFileAttributes(const std::string& path);

// Gives everyone who may read the file the permission to run it. Raises OsError on failure.
void MakeExecutable(const std::string& path);

}  // namespace vm::platform
