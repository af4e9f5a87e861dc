// Cheap key derivation and fixed inputs for the tests of the authenticated container.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sealed/layout.h"

namespace vm::sealed::testing {

// The smallest cost a reader accepts: a derivation takes well under a millisecond.
inline constexpr KdfParams kFastKdf{kMinPasses, kMinMemoryKiB};

inline Salt CountingSalt() {
  Salt salt;
  for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<uint8_t>(i);
  return salt;
}

inline std::string Hex(const uint8_t* data, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

}  // namespace vm::sealed::testing
