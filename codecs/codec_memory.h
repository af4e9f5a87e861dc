// Memory for the zlib and bzip2 libraries that one thread keeps from stream to stream: every
// block of a container starts a new stream, and the library's state (up to about 8 MiB for
// bzip2) would otherwise be obtained from the system, and faulted in page by page, each time.
#pragma once

#include <cstddef>
#include <vector>

namespace vm {

class CodecMemory {
 public:
  CodecMemory() = default;
  ~CodecMemory();
  CodecMemory(const CodecMemory&) = delete;
  CodecMemory& operator=(const CodecMemory&) = delete;

  // An area of `size` bytes, uninitialised as from malloc: one given back earlier with that size
  // when there is one. Null when the memory is refused.
  void* Allocate(std::size_t size);
  // Keeps an area from Allocate for a later Allocate (null is ignored).
  void Free(void* area);

 private:
  struct Area {
    void* data;
    std::size_t size;
    bool inUse;
  };
  std::vector<Area> areas_;
};

}  // namespace vm
