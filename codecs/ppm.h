// The PPM coder behind compression levels 3, 4 and 6. Each call builds its own model, so two
// calls may run on two threads at once.
#pragma once

#include <cstdint>
#include <memory>

namespace vm {

namespace ppm {
class Heap;
}

// Model memory that one thread keeps for its PPM calls, so that a run of calls obtains it only
// once. Every call still starts from a fresh model: the streams are those of new memory.
class PPMWorkspace {
 public:
  PPMWorkspace();
  ~PPMWorkspace();
  PPMWorkspace(const PPMWorkspace&) = delete;
  PPMWorkspace& operator=(const PPMWorkspace&) = delete;

  ppm::Heap& heap() { return *heap_; }

 private:
  std::unique_ptr<ppm::Heap> heap_;
};

// Compresses `length` bytes into `output`, which holds `outputCapacity` bytes. Returns the
// length of the stream written (header included), or 0 on failure: an order the model cannot
// code, a memory size out of range, or a stream that would not fit the output.
int32_t PPMCompressBlock(const uint8_t* input, int32_t length, uint8_t* output,
                         int32_t outputCapacity, int maxOrder, int memoryMiB);
// As above with the model memory of `workspace`.
int32_t PPMCompressBlock(const uint8_t* input, int32_t length, uint8_t* output,
                         int32_t outputCapacity, int maxOrder, int memoryMiB,
                         PPMWorkspace& workspace);

// Decodes one stream of `length` bytes into `output` (room for `outputCapacity` bytes). Returns
// the number of bytes produced, or 0 when the stream is damaged, asks for an unusable model, or
// would read past its input or write past the output.
int32_t PPMDecompressBlock(const uint8_t* input, int32_t length, uint8_t* output,
                           int32_t outputCapacity);
// As above with the model memory of `workspace`.
int32_t PPMDecompressBlock(const uint8_t* input, int32_t length, uint8_t* output,
                           int32_t outputCapacity, PPMWorkspace& workspace);

}  // namespace vm
