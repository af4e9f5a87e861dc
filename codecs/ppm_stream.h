// The PPM entry points with a look inside: the same streams as PPMCompressBlock and
// PPMDecompressBlock, plus what the model did on the way (for tests and benchmarks).
#pragma once

#include <cstdint>

namespace vm::ppm {

struct StreamStats {
  // Restarts of the model because its memory ran out, not counting the one at the start.
  int modelRestarts = 0;
};

// As PPMCompressBlock; `stats` (may be null) receives the model's statistics.
int32_t CompressStream(const uint8_t* input, int32_t length, uint8_t* output,
                       int32_t outputCapacity, int maxOrder, int memoryMiB, StreamStats* stats);

// As PPMDecompressBlock; `stats` (may be null) receives the model's statistics.
int32_t DecompressStream(const uint8_t* input, int32_t length, uint8_t* output,
                         int32_t outputCapacity, StreamStats* stats);

}  // namespace vm::ppm
