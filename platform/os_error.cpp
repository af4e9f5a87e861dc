#include <cerrno>
#include <cstring>

#include "platform/os_error.h"

namespace vm::platform {

OsError::OsError(int errorCode, std::string path)
    : Exception(std::strerror(errorCode)), errorCode_(errorCode), path_(std::move(path)) {}

OsError::OsError(int errorCode, std::string path, const std::string& message)
    : Exception(message), errorCode_(errorCode), path_(std::move(path)) {}

void ThrowLastOsError(const std::string& path) {
  throw OsError(errno, path);
}

}  // namespace vm::platform
