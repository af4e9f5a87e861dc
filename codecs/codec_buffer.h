// The output of a one-shot codec: a buffer the codec allocated, owned by the caller.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace vm {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using MallocBuffer = std::unique_ptr<uint8_t[], FreeDeleter>;

inline constexpr std::size_t kPageSize = 4096;

// Memory that starts on a page boundary (operator new with that alignment, which every C
// runtime has, unlike aligned_alloc).
struct PageDeleter {
  void operator()(void* p) const { ::operator delete(p, std::align_val_t{kPageSize}); }
};
using PageBuffer = std::unique_ptr<uint8_t[], PageDeleter>;

// The most a block decoder produces from one stream: the largest chunk a container block
// holds. A stream that would decode to more is damaged or hostile and fails as soon as its
// output crosses this bound, so a small file cannot claim gigabytes of memory.
inline constexpr int64_t kMaxDecodedSize = 1'572'864;

struct CodecOutput {
  MallocBuffer data;
  int32_t size = 0;
};

// An area kept from use to use, grown when a use needs more. It starts on a page boundary:
// the kernel copies file data into such an area (or out of it) several times faster than into
// one that is misaligned with the page cache.
class ReusableBuffer {
 public:
  // The area with room for at least `size` bytes; the contents are not kept when it grows.
  // Throws std::bad_alloc when the memory is refused.
  uint8_t* Reserve(int64_t size) {
    if (size > capacity_) {
      constexpr int64_t kPage = kPageSize;
      const int64_t rounded = (std::max<int64_t>(size, 1) + kPage - 1) / kPage * kPage;
      data_.reset();
      capacity_ = 0;
      data_.reset(static_cast<uint8_t*>(
          ::operator new(static_cast<size_t>(rounded), std::align_val_t{kPageSize})));
      capacity_ = rounded;
    }
    return data_.get();
  }
  uint8_t* data() const { return data_.get(); }

 private:
  PageBuffer data_;
  int64_t capacity_ = 0;
};

}  // namespace vm
