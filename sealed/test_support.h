// Cheap key derivation and fixed inputs for the tests of the authenticated container.
#pragma once

#include <cstdint>

#include "sealed/layout.h"

namespace vm::sealed::testing {

// The smallest cost a reader accepts: a derivation takes well under a millisecond.
inline constexpr KdfParams kFastKdf{kMinPasses, kMinMemoryKiB};

inline Salt CountingSalt() {
  Salt salt;
  for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<uint8_t>(i);
  return salt;
}

}  // namespace vm::sealed::testing
