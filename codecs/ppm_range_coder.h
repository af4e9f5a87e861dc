// The carry-less range coder of the PPM streams. All arithmetic is on wrapping 32-bit values.
// Both sides work on bounded buffers: the encoder stops writing at the end of its output and
// the decoder stops reading at the end of its input; either then reports failure.
#pragma once

#include <cstdint>

namespace vm::ppm {

inline constexpr uint32_t kRangeTop = 1u << 24;
inline constexpr uint32_t kRangeBottom = 1u << 15;
// Binary contexts code with a total of 2^14.
inline constexpr int kBinaryTotalBits = 14;

class RangeEncoder {
 public:
  RangeEncoder(uint8_t* out, uint8_t* end) : out_(out), end_(end) {}

  // Codes the interval [lo, lo + size) of `total`.
  void Encode(uint32_t lo, uint32_t size, uint32_t total) {
    range_ /= total;
    low_ += lo * range_;
    range_ *= size;
  }
  void EncodeBinary(uint32_t lo, uint32_t size) {
    range_ >>= kBinaryTotalBits;
    low_ += lo * range_;
    range_ *= size;
  }

  void Normalize() {
    for (;;) {
      if ((low_ ^ (low_ + range_)) >= kRangeTop) {
        if (range_ >= kRangeBottom) return;
        range_ = (0u - low_) & (kRangeBottom - 1);
      }
      if (range_ == 0) {
        // Only an empty interval or a total above the range gets here; the stream is lost.
        failed_ = true;
        return;
      }
      Put(static_cast<uint8_t>(low_ >> 24));
      low_ <<= 8;
      range_ <<= 8;
    }
  }

  void Flush() {
    for (int i = 0; i < 4; ++i) {
      Put(static_cast<uint8_t>(low_ >> 24));
      low_ <<= 8;
    }
  }

  // True once a byte did not fit the output or the range collapsed.
  bool Failed() const { return failed_; }
  uint8_t* Position() const { return out_; }

 private:
  void Put(uint8_t byte) {
    if (out_ == end_) {
      failed_ = true;
      return;
    }
    *out_++ = byte;
  }

  uint32_t low_ = 0;
  uint32_t range_ = 0xFFFFFFFFu;
  uint8_t* out_;
  uint8_t* end_;
  bool failed_ = false;
};

class RangeDecoder {
 public:
  RangeDecoder(const uint8_t* in, const uint8_t* end) : in_(in), end_(end) {
    for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | Next();
  }

  // Scales the range to `total`; then CountBelow and Count tell which interval the code
  // selects. A count at or above `total` only comes from a damaged stream and selects the
  // escape.
  void Scale(uint32_t total) {
    range_ /= total;
    if (range_ == 0) failed_ = true;
  }
  void ScaleBinary() {
    range_ >>= kBinaryTotalBits;
    if (range_ == 0) failed_ = true;
  }
  // Whether the count lies below `n` (at most the total), without Count's division: the
  // product cannot wrap, since the scaled range times the total is at most the range.
  bool CountBelow(uint32_t n) const { return code_ - low_ < n * range_; }
  uint32_t Count() const { return range_ != 0 ? (code_ - low_) / range_ : 0; }
  // Removes the interval [lo, lo + size) selected by the last count.
  void Decode(uint32_t lo, uint32_t size) {
    low_ += lo * range_;
    range_ *= size;
  }

  void Normalize() {
    for (;;) {
      if ((low_ ^ (low_ + range_)) >= kRangeTop) {
        if (range_ >= kRangeBottom) return;
        range_ = (0u - low_) & (kRangeBottom - 1);
      }
      if (range_ == 0) {
        failed_ = true;
        return;
      }
      code_ = (code_ << 8) | Next();
      low_ <<= 8;
      range_ <<= 8;
    }
  }

  // True once the decoder needed a byte past the end of its input (a whole stream never does:
  // its four flush bytes are exactly what the decoder reads ahead) or the range collapsed.
  bool Failed() const { return failed_; }

 private:
  uint8_t Next() {
    if (in_ == end_) {
      failed_ = true;
      return 0;
    }
    return *in_++;
  }

  uint32_t low_ = 0;
  uint32_t range_ = 0xFFFFFFFFu;
  uint32_t code_ = 0;
  const uint8_t* in_;
  const uint8_t* end_;
  bool failed_ = false;
};

}  // namespace vm::ppm
