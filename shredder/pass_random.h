// Pseudo-random numbers for the overwriting passes. They only need to look unlike the former
// content, so the generator is not cryptographic: one process-wide engine, seeded from the clock
// when first used, hands each worker the seed of an engine of its own, so that workers never
// contend for it while they fill their buffers.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <random>

namespace vm {

class TPassRandom {
 public:
  TPassRandom();

  // A value in 0..2,147,483,646, uniformly distributed; its top bit is always clear.
  uint32_t Word() {
    uint32_t w;
    do {
      w = static_cast<uint32_t>(engine_()) >> 1;
    } while (w == 0x7FFFFFFFu);
    return w;
  }
  // A value in 0..n-1 (n > 0).
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

 private:
  std::mt19937 engine_;
};

// Fills `size` bytes with Word() values stored little-endian (a tail shorter than a word gets
// the low bytes of one more word). When `stop` is given, it is checked after every word and the
// fill ends early, returning false, once it reads true.
template <typename StopFlag>
bool FillRandomWords(TPassRandom& random, uint8_t* buffer, std::size_t size, const StopFlag* stop) {
  std::size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    const uint32_t w = random.Word();
    buffer[i] = static_cast<uint8_t>(w);
    buffer[i + 1] = static_cast<uint8_t>(w >> 8);
    buffer[i + 2] = static_cast<uint8_t>(w >> 16);
    buffer[i + 3] = static_cast<uint8_t>(w >> 24);
    if (stop && stop->load(std::memory_order_relaxed)) return false;
  }
  if (i < size) {
    uint32_t w = random.Word();
    for (; i < size; ++i, w >>= 8) buffer[i] = static_cast<uint8_t>(w);
  }
  return true;
}

}  // namespace vm
