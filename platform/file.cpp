// The parts of File that are the same on every system.
#include "platform/file.h"

namespace vm::platform {

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

}  // namespace vm::platform
