// Inside the platform layer: the part of reading a password line that is the same on every
// system, one byte at a time.
#pragma once

#include <string>

#include "platform/secret_line.h"

namespace vm::platform {

enum class SecretByteStep { kMore, kEnd, kTooLong };

// Adds the byte `c` to `*line` (reserved for kMaxSecretLine bytes, so that it never moves), or
// ends the line at a line feed, or at a carriage return when `carriageReturnEnds`; a carriage
// return before the line feed is dropped.
SecretByteStep TakeSecretByte(char c, bool carriageReturnEnds, std::string* line);

// Wipes and empties `*line`, and returns `result`.
SecretLineResult FailSecretLine(std::string* line, SecretLineResult result);

}  // namespace vm::platform
