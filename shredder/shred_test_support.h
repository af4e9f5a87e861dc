// Helpers of the shredder tests: a private temporary folder and a writer that records every
// buffer the passes write.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "shredder/file_shredder.h"

namespace vm::testing {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/vm-shredder-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(*this / name, std::ios::binary) << content;
  }
  // A file of `size` bytes that takes no disk space.
  void WriteSparse(const std::string& name, int64_t size) const {
    Write(name, "");
    fs::resize_file(*this / name, static_cast<std::uintmax_t>(size));
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the folder, links included.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::string path_;
};

// What one buffer write carried.
struct TWrite {
  int64_t offset;
  std::size_t size;
  int fill;           // the byte every position holds, or -1 when they differ
  bool wordsInRange;  // every little-endian 32-bit word lies in 0..2,147,483,646
  std::string head;   // the first 64 bytes, to tell random buffers apart
};

inline TWrite Summarize(int64_t offset, const void* data, std::size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  TWrite w{offset, size, size > 0 ? p[0] : -1, true,
           std::string(reinterpret_cast<const char*>(p), size < 64 ? size : 64)};
  for (std::size_t i = 1; i < size && w.fill >= 0; ++i) {
    if (p[i] != p[0]) w.fill = -1;
  }
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    const uint32_t word =
        p[i] | p[i + 1] << 8 | p[i + 2] << 16 | static_cast<uint32_t>(p[i + 3]) << 24;
    if (word > 2147483646u) w.wordsInRange = false;
  }
  return w;
}

// Records every write, then hands it to `forward` (the file) when given, or drops it. A write
// numbered `failAt` (0-based) fails with `failError` instead.
class TRecordingWriter : public TOverwriteWriter {
 public:
  TRecordingWriter(std::vector<TWrite>* log, TOverwriteWriter* forward, int failAt = -1,
                   int failError = 0)
      : log_(log), forward_(forward), failAt_(failAt), failError_(failError) {}
  int WriteAt(int64_t offset, const void* data, std::size_t size) override {
    if (static_cast<int>(log_->size()) == failAt_) return failError_;
    log_->push_back(Summarize(offset, data, size));
    return forward_ ? forward_->WriteAt(offset, data, size) : 0;
  }

 private:
  std::vector<TWrite>* log_;
  TOverwriteWriter* forward_;
  int failAt_;
  int failError_;
};

// Makes the shredder's passes go through a TRecordingWriter into `log`.
inline void RecordWrites(TFileShredder& shredder, std::vector<TWrite>* log, bool forward,
                         int failAt = -1, int failError = 0) {
  shredder.SetWriterFactory([=](TOverwriteWriter& file) {
    return std::make_unique<TRecordingWriter>(log, forward ? &file : nullptr, failAt, failError);
  });
}

}  // namespace vm::testing
