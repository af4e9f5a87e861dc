// Inside the platform layer: the lock files of PathLock, one per locked name, in the user's data
// folder. Each system makes the key of a name from its folder's identity (so that every spelling
// of the folder meets) and its last component; a collision of two keys' hashes only makes two
// names share a lock.
#pragma once

#include <string>

namespace vm::platform {

// The folder of the lock files, with a trailing "/".
std::string LockFolder();
// The lock file of the name with key `key`.
std::string LockFileNamed(const std::string& key);

}  // namespace vm::platform
