// The plain output of a decoding, written so that a sparse file stays sparse: a whole aligned
// block of zero bytes is not written but skipped, which leaves a hole where the file system
// keeps them. The bytes read back are the same either way.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/file.h"

namespace vm {

class TSparseWriter {
 public:
  // Writes to `file` from its start, where its position must be.
  explicit TSparseWriter(platform::File& file) : file_(file) { partial_.reserve(kBlock); }
  // Wipes the plain bytes it still holds.
  ~TSparseWriter();
  TSparseWriter(const TSparseWriter&) = delete;
  TSparseWriter& operator=(const TSparseWriter&) = delete;

  // Appends `size` bytes, however the output is cut into calls. False when a write failed.
  bool Write(const uint8_t* data, int64_t size);
  // Writes what is held back and gives the file its full length. False when that failed.
  bool Finish();

 private:
  static constexpr int64_t kBlock = 4096;

  // Writes the whole blocks at `data` (or, at the end, a part of one), holes for the zero ones.
  bool WriteBlocks(const uint8_t* data, int64_t size);

  platform::File& file_;
  std::vector<uint8_t> partial_;  // the start of the block under way, less than a block
  int64_t position_ = 0;          // bytes handed on so far, holes included
  bool inHole_ = false;           // the file position lags behind position_
};

}  // namespace vm
