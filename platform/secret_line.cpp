// How both systems put a password line together, byte by byte.
#include "platform/secret_line.h"
#include "platform/secret_line_bytes.h"

#include "base/secure_wipe.h"

namespace vm::platform {

SecretByteStep TakeSecretByte(char c, bool carriageReturnEnds, std::string* line) {
  if (c == '\n' || (carriageReturnEnds && c == '\r')) {
    if (!line->empty() && line->back() == '\r') {
      line->back() = '\0';
      line->pop_back();
    }
    return SecretByteStep::kEnd;
  }
  if (line->size() == kMaxSecretLine) return SecretByteStep::kTooLong;
  line->push_back(c);
  return SecretByteStep::kMore;
}

SecretLineResult FailSecretLine(std::string* line, SecretLineResult result) {
  SecureWipe(*line);
  return result;
}

}  // namespace vm::platform
