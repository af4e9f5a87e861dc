// The sink of the overwriting passes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vm {

// Where the worker sends every buffer of every pass. The worker calls it from its own thread
// only, one write at a time, and never after DeleteFile has returned.
class TOverwriteWriter {
 public:
  virtual ~TOverwriteWriter() = default;
  // Writes all `size` bytes of `data` at `offset`. Returns 0, or the errno of the failure.
  virtual int WriteAt(int64_t offset, const void* data, std::size_t size) = 0;
};

}  // namespace vm
