// Placeholder until the PPM model lands: every call fails, so levels 3, 4 and 6 fail like an
// unknown level.
#include "codecs/ppm.h"

namespace vm {

int32_t PPMCompressBlock(const uint8_t*, int32_t, uint8_t*, int32_t, int, int) { return 0; }
int32_t PPMDecompressBlock(const uint8_t*, int32_t, uint8_t*, int32_t) { return 0; }

}  // namespace vm
