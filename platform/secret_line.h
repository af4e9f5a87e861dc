// A password line read from standard input or from a file: the bytes up to the first line
// break and never a byte more, so that what follows in a stream stays there for its next
// reader; at most kMaxSecretLine bytes; and a caught stop signal (SIGINT, SIGTERM, SIGHUP) ends
// the wait for them as it ends every other step.
#pragma once

#include <cstddef>
#include <string>

namespace vm::platform {

inline constexpr std::size_t kMaxSecretLine = 4096;

enum class SecretLineResult {
  kRead,     // the line is in `*line` (it ended at a line break or at the end of the input)
  kTooLong,  // more than kMaxSecretLine bytes before any line break; `*line` is empty
  kStopped,  // a stop signal came first; `*line` is empty
  kFailed,   // the input cannot be opened or read (errno tells why); `*line` is empty
};

// From standard input: the line ends at a line feed, and a carriage return just before it is
// not part of it.
SecretLineResult ReadSecretLineFromInput(std::string* line);

// From the file `path`, which may be a pipe or a device: the line ends at the first carriage
// return or line feed, or at the end of the file.
SecretLineResult ReadSecretLineFromFile(const std::string& path, std::string* line);

}  // namespace vm::platform
