// Inside the platform layer: where PathLock keeps what it locks by, in the user's data folder.
// Each system makes the key of a name from its folder's identity (so that every spelling of the
// folder meets) and its last component; a collision of two keys' hashes only makes two names
// share a lock.
#pragma once

#include <cstdint>
#include <string>

namespace vm::platform {

// The folder of the lock files, with a trailing "/".
std::string LockFolder();
// The 64-bit hash of the key of a name.
uint64_t LockKeyHash(const std::string& key);
// The lock file of the name with key `key`.
std::string LockFileNamed(const std::string& key);

}  // namespace vm::platform
