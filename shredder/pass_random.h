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

// xoshiro256**: fast enough to fill buffers at disk speed, with a period far beyond any file.
class TXoshiro256 {
 public:
  using result_type = uint64_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return UINT64_MAX; }

  // Expands `seed` into the four state words with splitmix64, which never yields all zeros.
  explicit TXoshiro256(uint64_t seed) {
    for (uint64_t& word : s_) {
      seed += 0x9E3779B97F4A7C15u;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
      word = z ^ (z >> 31);
    }
  }

  result_type operator()() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4];
};

class TPassRandom {
 public:
  TPassRandom();

  // A value in 0..2,147,483,646, uniformly distributed; its top bit is always clear.
  uint32_t Word() {
    uint32_t w;
    do {
      w = static_cast<uint32_t>(engine_() >> 33);
    } while (w == 0x7FFFFFFFu);
    return w;
  }
  // A value in 0..n-1 (n > 0).
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

 private:
  TXoshiro256 engine_;
};

// Fills `size` bytes with Word() values stored little-endian (a tail shorter than a word gets
// the low bytes of one more word). When `stop` is given, it is checked after every word and the
// fill ends early, returning false, once it reads true.
template <typename StopFlag>
bool FillRandomWords(TPassRandom& random, uint8_t* buffer, std::size_t size, const StopFlag* stop) {
  // Work on a local copy: stores through `buffer` may alias anything, which would otherwise
  // force the generator state through memory after every word.
  TPassRandom local = random;
  bool complete = true;
  std::size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    const uint32_t w = local.Word();
    buffer[i] = static_cast<uint8_t>(w);
    buffer[i + 1] = static_cast<uint8_t>(w >> 8);
    buffer[i + 2] = static_cast<uint8_t>(w >> 16);
    buffer[i + 3] = static_cast<uint8_t>(w >> 24);
    if (stop && stop->load(std::memory_order_relaxed)) {
      complete = false;
      break;
    }
  }
  if (complete && i < size) {
    uint32_t w = local.Word();
    for (; i < size; ++i, w >>= 8) buffer[i] = static_cast<uint8_t>(w);
  }
  random = local;
  return complete;
}

}  // namespace vm
