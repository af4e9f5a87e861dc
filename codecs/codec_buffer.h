// The output of a one-shot codec: a buffer the codec allocated, owned by the caller.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vm {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using MallocBuffer = std::unique_ptr<uint8_t[], FreeDeleter>;

struct CodecOutput {
  MallocBuffer data;
  int32_t size = 0;
};

}  // namespace vm
