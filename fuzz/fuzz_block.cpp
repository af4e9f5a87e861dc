// The block decoder on one whole block, with no password and with the seed corpus's one.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "base/exception.h"
#include "container/block_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
  for (const char* password : {"", "pw"}) {
    vm::MallocBuffer plain;
    int32_t plainSize = 0;
    try {
      vm::ECLDecompressAndDecryptBuffer(data, static_cast<int32_t>(size), &plain, password,
                                        &plainSize);
    } catch (const vm::Exception&) {
      // A header whose lengths disagree with the block is raised, not returned.
    }
  }
  return 0;
}
