// The general exception class of the system. Container operations raise it with an English
// message; codec and cipher exception classes derive from it.
#pragma once

#include <stdexcept>
#include <string>

namespace vm {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vm
