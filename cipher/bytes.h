// Byte helpers shared by the cipher and hash code: little-endian words, rotations, XOR of byte
// runs and fills the optimiser may not drop. Internal to the cipher engine.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vm {

// Round keys and digests are kept as little-endian words in memory; every target we build for
// is little-endian, and the loads below compile to plain moves there.
static_assert(std::endian::native == std::endian::little,
              "the cipher engine expects a little-endian host");

inline uint32_t Load32LE(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store32LE(uint8_t* p, uint32_t v) {
  std::memcpy(p, &v, sizeof v);
}

// dst = a ^ b over n bytes; dst may be a or b.
inline void XorBytes(uint8_t* dst, const uint8_t* a, const uint8_t* b, std::size_t n) {
  while (n >= 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    x ^= y;
    std::memcpy(dst, &x, 8);
    dst += 8;
    a += 8;
    b += 8;
    n -= 8;
  }
  while (n--) *dst++ = static_cast<uint8_t>(*a++ ^ *b++);
}

// Fills n bytes with `value` in a way that survives dead-store elimination, also right before
// the memory is released.
inline void SecureFill(void* data, uint8_t value, std::size_t n) {
  if (n == 0) return;
#if defined(__GNUC__) || defined(__clang__)
  std::memset(data, value, n);
  // The empty asm claims to read the memory, so the stores above must happen.
  __asm__ __volatile__("" : : "r"(data) : "memory");
#else
  volatile uint8_t* p = static_cast<volatile uint8_t*>(data);
  while (n--) *p++ = value;
#endif
}

}  // namespace vm
