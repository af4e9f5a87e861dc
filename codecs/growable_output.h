// A malloc'ed output area that a codec grows while a library writes into it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include "codecs/codec_buffer.h"

namespace vm::detail {

// Rounds up to the next multiple of 256.
inline int64_t RoundUp256(int64_t n) {
  return (n + 255) / 256 * 256;
}

class GrowableOutput {
 public:
  // `limit` is the most the area is ever meant to hold; it grows to one byte more, so that a
  // library writing past the limit shows it in its output count (see Exceeded).
  explicit GrowableOutput(int64_t capacity, int64_t limit = std::numeric_limits<int32_t>::max() - 1)
      : limit_(limit) {
    Resize(capacity);
  }
  ~GrowableOutput() { std::free(data_); }
  GrowableOutput(const GrowableOutput&) = delete;
  GrowableOutput& operator=(const GrowableOutput&) = delete;

  uint8_t* data() { return data_; }
  int64_t capacity() const { return capacity_; }

  // Adds `step` bytes at the end; the contents so far stay. Throws std::bad_alloc when the area
  // cannot grow (also past the 32-bit length limit of the block format).
  void Grow(int64_t step) { Resize(capacity_ + step); }

  // True when `produced` output bytes go past the limit.
  bool Exceeded(int64_t produced) const { return produced > limit_; }

  // Hands the first `size` bytes to the caller.
  CodecOutput Release(int64_t size) {
    // Shrinking never fails in practice; keep the larger area if it does.
    if (void* shrunk = std::realloc(data_, static_cast<size_t>(size > 0 ? size : 1))) {
      data_ = static_cast<uint8_t*>(shrunk);
    }
    CodecOutput out{MallocBuffer(data_), static_cast<int32_t>(size)};
    data_ = nullptr;
    capacity_ = 0;
    return out;
  }

 private:
  void Resize(int64_t capacity) {
    if (capacity <= 0) capacity = 256;
    if (capacity > std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
    capacity = std::min(capacity, limit_ + 1);
    void* p = std::realloc(data_, static_cast<size_t>(capacity));
    if (!p) throw std::bad_alloc();
    data_ = static_cast<uint8_t*>(p);
    capacity_ = capacity;
  }

  int64_t limit_;
  uint8_t* data_ = nullptr;
  int64_t capacity_ = 0;
};

}  // namespace vm::detail
