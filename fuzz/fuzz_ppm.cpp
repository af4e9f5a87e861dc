// The PPM decoder on one stream, into an area of one chunk as the block codec gives it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "codecs/ppm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
  static std::vector<uint8_t> output(1 << 20);
  vm::PPMDecompressBlock(data, static_cast<int32_t>(size), output.data(),
                         static_cast<int32_t>(output.size()));
  return 0;
}
