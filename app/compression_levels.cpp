#include "app/compression_levels.h"

namespace vm {

uint8_t CompressionLevelFor(int compression, int priority) {
  static constexpr uint8_t kLevels[3][3] = {{1, 2, 5}, {7, 8, 9}, {6, 3, 4}};
  if (compression == 3) return 0;
  if (compression < 0 || compression > 2 || priority < 0 || priority > 2) return 1;
  return kLevels[compression][priority];
}

}  // namespace vm
