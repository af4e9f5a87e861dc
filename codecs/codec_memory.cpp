#include "codecs/codec_memory.h"

#include <cstdlib>
#include <exception>

namespace vm {

CodecMemory::~CodecMemory() {
  for (const Area& area : areas_) std::free(area.data);
}

void* CodecMemory::Allocate(std::size_t size) {
  for (Area& area : areas_) {
    if (!area.inUse && area.size == size) {
      area.inUse = true;
      return area.data;
    }
  }
  void* data = std::malloc(size > 0 ? size : 1);
  if (data == nullptr) return nullptr;
  try {
    areas_.push_back({data, size, true});
  } catch (...) {
    std::free(data);
    return nullptr;
  }
  return data;
}

void CodecMemory::Free(void* data) {
  if (data == nullptr) return;
  for (Area& area : areas_) {
    if (area.data == data) {
      area.inUse = false;
      return;
    }
  }
  std::terminate();  // not an area of this pool
}

}  // namespace vm
