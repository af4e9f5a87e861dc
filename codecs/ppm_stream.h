// The PPM entry points with a look inside: the same streams as PPMCompressBlock and
// PPMDecompressBlock, plus what the model did on the way (for tests and benchmarks).
#pragma once

#include <cstdint>

namespace vm {
class PPMWorkspace;
}

namespace vm::ppm {

struct StreamStats {
  // Restarts of the model because its memory ran out, not counting the one at the start.
  int modelRestarts = 0;
};

// As PPMCompressBlock; `stats` (may be null) receives the model's statistics, `workspace`
// (may be null: new memory) holds the model memory.
int32_t CompressStream(const uint8_t* input, int32_t length, uint8_t* output,
                       int32_t outputCapacity, int maxOrder, int memoryMiB, StreamStats* stats,
                       PPMWorkspace* workspace = nullptr);

// As PPMDecompressBlock; `stats` and `workspace` as for CompressStream.
int32_t DecompressStream(const uint8_t* input, int32_t length, uint8_t* output,
                         int32_t outputCapacity, StreamStats* stats,
                         PPMWorkspace* workspace = nullptr);

}  // namespace vm::ppm
