// The error of a failed operating-system call, carried as an exception: the system's own
// message and its error number, plus the path the call was about.
#pragma once

#include <string>

#include "base/exception.h"

namespace vm::platform {

class OsError : public Exception {
 public:
  // what() is the system's message for `errorCode` (strerror).
  OsError(int errorCode, std::string path);
  // what() is `message`, for failures the system has no fitting message for.
  OsError(int errorCode, std::string path, const std::string& message);

  // The errno value of the failure.
  int ErrorCode() const { return errorCode_; }
  // The path of the file or folder the failed call was about; may be empty.
  const std::string& Path() const { return path_; }

 private:
  int errorCode_;
  std::string path_;
};

// Raises the error of the last failed call (errno) for `path`.
[[noreturn]] void ThrowLastOsError(const std::string& path);

}  // namespace vm::platform
