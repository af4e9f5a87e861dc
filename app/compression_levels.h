// The compression level handed to the container encoder for the settings' method and priority.
//
//   method      priority 0  1  2
//   0 ZLib               1  2  5
//   1 BZip               7  8  9
//   2 PPM                6  3  4
//   3 none               0  0  0
//
// A priority outside 0 to 2 gives level 1 for every method but none.
#pragma once

#include <cstdint>

namespace vm {

uint8_t CompressionLevelFor(int compression, int priority);

}  // namespace vm
