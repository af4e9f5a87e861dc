// A 32-byte symmetric key that wipes itself and, for its life, stays out of swap and dumps
// where the system allows (SecretMemory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/secret_memory.h"
#include "base/secure_wipe.h"

namespace vm::sealed {

class SecretKey {
 public:
  static constexpr std::size_t kSize = 32;

  SecretKey() { SecretMemory::Protect(bytes_, kSize); }
  SecretKey(const SecretKey& other) : SecretKey() { std::memcpy(bytes_, other.bytes_, kSize); }
  SecretKey& operator=(const SecretKey& other) {
    std::memmove(bytes_, other.bytes_, kSize);
    return *this;
  }
  ~SecretKey() {
    SecureWipe(bytes_, kSize);
    SecretMemory::Release(bytes_, kSize);
  }

  uint8_t* data() { return bytes_; }
  const uint8_t* data() const { return bytes_; }

 private:
  uint8_t bytes_[kSize] = {};
};

}  // namespace vm::sealed
