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

// The most a decoder produces from one stream by default: the largest chunk a container block
// holds. A stream that would decode to more is damaged or hostile and fails as soon as its
// output crosses this bound, so a small file cannot claim gigabytes of memory.
inline constexpr int64_t kMaxDecodedSize = 1'572'864;

struct CodecOutput {
  MallocBuffer data;
  int32_t size = 0;
};

}  // namespace vm
