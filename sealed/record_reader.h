// Reads the chunk records that follow the header, one after the other, and tells each one's
// index and whether it is the last: a record is the last exactly when the data ends after it.
// Works on any source of bytes (a file, a pipe, memory), so it needs to know no total size.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vm::sealed {

class RecordReader {
 public:
  // Fills `into` with up to `size` bytes; fewer only at the end of the data. -1 on an error.
  using Read = std::function<int64_t(uint8_t* into, std::size_t size)>;

  enum class Step {
    kRecord,     // `sealed` holds the next record's sealed bytes
    kEnd,        // the last record was handed out before
    kCut,        // the data ends inside a record or before the first one
    kBadLength,  // a length field outside the bounds
    kReadError,
  };

  explicit RecordReader(Read read) : read_(std::move(read)) {}

  Step Next(std::vector<uint8_t>* sealed, uint64_t* index, bool* last);

 private:
  // Reads exactly `size` bytes; how many were read, -1 on an error.
  int64_t ReadFully(uint8_t* into, std::size_t size);

  Read read_;
  uint64_t next_ = 0;
  bool started_ = false;
  bool ended_ = false;
  uint8_t lengthField_[4] = {};
};

}  // namespace vm::sealed
