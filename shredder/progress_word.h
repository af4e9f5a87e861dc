// The progress word the worker publishes and the calling thread reads, each access one atomic
// exchange or load of the whole word: bits 16..31 progress in thousandths, bits 8..15 the
// current pass, bits 0..7 the pass count. -1 means nothing has been reported yet.
#pragma once

#include <cstdint>

namespace vm {

inline constexpr int32_t kNoProgress = -1;

struct TProgressFields {
  int progress;
  int currentLoop;
  int maxLoop;
};

constexpr int32_t PackProgress(int progress, int currentLoop, int maxLoop) {
  return static_cast<int32_t>((static_cast<uint32_t>(progress) << 16) |
                              ((static_cast<uint32_t>(currentLoop) & 0xFF) << 8) |
                              (static_cast<uint32_t>(maxLoop) & 0xFF));
}

constexpr TProgressFields UnpackProgress(int32_t word) {
  const auto bits = static_cast<uint32_t>(word);
  return {static_cast<int>(bits >> 16), static_cast<int>((bits >> 8) & 0xFF),
          static_cast<int>(bits & 0xFF)};
}

}  // namespace vm
