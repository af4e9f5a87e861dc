#include "container/sparse_writer.h"

#include <algorithm>
#include <cstring>

#include "base/secure_wipe.h"

namespace vm {
namespace {

bool IsZero(const uint8_t* data, int64_t size) {
  static constexpr uint8_t kZeros[4096] = {};
  return std::memcmp(data, kZeros, static_cast<std::size_t>(size)) == 0;
}

}  // namespace

TSparseWriter::~TSparseWriter() {
  SecureWipe(partial_);
}

bool TSparseWriter::WriteBlocks(const uint8_t* data, int64_t size) {
  // The data between zero blocks goes out in one write per run.
  int64_t runStart = 0;
  const auto flush = [&](int64_t end) {
    if (end == runStart) return true;
    if (inHole_ && !file_.Seek(position_ + runStart)) return false;
    inHole_ = false;
    return file_.Write(data + runStart, end - runStart) == end - runStart;
  };
  for (int64_t at = 0; at + kBlock <= size; at += kBlock) {
    if (!IsZero(data + at, kBlock)) continue;
    if (!flush(at)) return false;
    inHole_ = true;
    runStart = at + kBlock;
  }
  const bool written = flush(size);
  position_ += size;
  return written;
}

bool TSparseWriter::Write(const uint8_t* data, int64_t size) {
  if (!partial_.empty()) {
    const int64_t take = std::min<int64_t>(size, kBlock - static_cast<int64_t>(partial_.size()));
    partial_.insert(partial_.end(), data, data + take);
    data += take;
    size -= take;
    if (static_cast<int64_t>(partial_.size()) < kBlock) return true;
    if (!WriteBlocks(partial_.data(), kBlock)) return false;
    SecureWipe(partial_);
  }
  const int64_t whole = size / kBlock * kBlock;
  if (!WriteBlocks(data, whole)) return false;
  partial_.assign(data + whole, data + size);
  return true;
}

bool TSparseWriter::Finish() {
  if (!partial_.empty()) {
    if (!WriteBlocks(partial_.data(), static_cast<int64_t>(partial_.size()))) return false;
    SecureWipe(partial_);
  }
  return !inHole_ || file_.Truncate(position_);
}

}  // namespace vm
