// The exception class of the cipher engine.
#pragma once

#include <string>

#include "base/exception.h"

namespace vm {

// Raised by the cipher classes. ErrorCode tells the failures apart:
//   2 = a key longer than the cipher accepts while CheckCipherKeySize is on,
//   3 = coding with an object that holds no key.
class ECipherException : public Exception {
 public:
  ECipherException(int errorCode, const std::string& message)
      : Exception(message), ErrorCode(errorCode) {}

  int ErrorCode;
};

}  // namespace vm
