#include "sealed/record_reader.h"

#include "sealed/chunk.h"
#include "sealed/layout.h"

namespace vm::sealed {

int64_t RecordReader::ReadFully(uint8_t* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const int64_t got = read_(into + done, size - done);
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<int64_t>(done);
}

RecordReader::Step RecordReader::Next(std::vector<uint8_t>* sealed, uint64_t* index, bool* last) {
  if (ended_) return Step::kEnd;
  if (!started_) {
    // Every container has at least one record, so a first length field must be there.
    const int64_t got = ReadFully(lengthField_, sizeof(lengthField_));
    if (got < 0) return Step::kReadError;
    if (got != sizeof(lengthField_)) return Step::kCut;
    started_ = true;
  }
  const std::optional<uint32_t> size = SealedSizeOf(lengthField_);
  if (!size) return Step::kBadLength;
  sealed->resize(*size);
  const int64_t got = ReadFully(sealed->data(), *size);
  if (got < 0) return Step::kReadError;
  if (got != *size) return Step::kCut;
  // The next length field, read ahead, tells whether this record ends the data.
  const int64_t ahead = ReadFully(lengthField_, sizeof(lengthField_));
  if (ahead < 0) return Step::kReadError;
  if (ahead != 0 && ahead != sizeof(lengthField_)) return Step::kCut;
  *index = next_++;
  *last = ahead == 0;
  ended_ = *last;
  return Step::kRecord;
}

}  // namespace vm::sealed
