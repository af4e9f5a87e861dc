// File times: the last access and last write times of a file, in nanoseconds since the epoch.
// A creation time cannot be set on this platform and is left alone.
#pragma once

#include <cstdint>
#include <string>

namespace vm::platform {

struct FileTimes {
  int64_t lastAccessNs = 0;
  int64_t lastWriteNs = 0;
};

// The times of the file at `path` (a link is followed). Raises OsError when it cannot be read.
FileTimes GetFileTimes(const std::string& path);

// Sets the times of the file at `path` (a link is followed). Raises OsError on failure.
void SetFileTimes(const std::string& path, const FileTimes& times);

// Gives `to` the last access and last write times of `from`. Raises OsError on failure.
void CopyFileTimes(const std::string& from, const std::string& to);

}  // namespace vm::platform
