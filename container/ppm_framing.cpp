#include "container/ppm_framing.h"

#include <algorithm>
#include <new>

#include "codecs/ppm.h"
#include "container/format.h"

namespace vm {

using format::GetI32;
using format::PutI32;

bool PPMFramedCompress(const uint8_t* input, int32_t inputSize, int32_t chunkSize, int maxOrder,
                       int memoryMiB, PPMWorkspace& workspace, CodecOutput* payload) {
  const int64_t capacity = int64_t{inputSize} + inputSize / 20 + 50;
  if (inputSize <= 0 || capacity > INT32_MAX) return false;
  MallocBuffer area(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity))));
  if (!area) return false;
  PutI32(area.get(), inputSize);
  int64_t position = 4;
  for (int32_t offset = 0; offset < inputSize; offset += chunkSize) {
    const int32_t length = std::min(chunkSize, inputSize - offset);
    const int64_t room = capacity - position - 4;
    if (room <= 0) return false;
    uint8_t* stream = area.get() + position + 4;
    const int32_t written = PPMCompressBlock(
        input + offset, length, stream, static_cast<int32_t>(room), maxOrder, memoryMiB, workspace);
    if (written <= 0 || written > room) return false;
    PutI32(area.get() + position, written);
    position += 4 + written;
  }
  payload->data = std::move(area);
  payload->size = static_cast<int32_t>(position);
  return true;
}

bool PPMFramedDecompress(const uint8_t* payload, int32_t size, int32_t plainSize,
                         PPMWorkspace& workspace, CodecOutput* plain) {
  if (size < 4) return false;
  // The output holds T bytes, and the sub-blocks must fill exactly the block's plain length; an
  // area of the smaller of the two therefore decides every stream alike.
  const int32_t declared = GetI32(payload);
  if (declared < 0 || plainSize < 0) return false;
  // A stream that must fill more than a chunk is hostile: fail before reserving its area.
  if (plainSize > kMaxDecodedSize) return false;
  const int32_t total = std::min(declared, plainSize);
  MallocBuffer out(static_cast<uint8_t*>(std::malloc(total > 0 ? static_cast<size_t>(total) : 1)));
  if (!out) return false;
  int64_t position = 4;
  int64_t produced = 0;
  while (position < size) {
    if (size - position < 4) return false;
    const int32_t length = GetI32(payload + position);
    position += 4;
    if (length < 0 || length > size - position) return false;
    uint8_t* at = out.get() + produced;
    const auto room = static_cast<int32_t>(total - produced);
    const int32_t made = PPMDecompressBlock(payload + position, length, at, room, workspace);
    if (made <= 0 || made > total - produced) return false;
    produced += made;
    position += length;
  }
  if (produced != plainSize) return false;
  plain->data = std::move(out);
  plain->size = static_cast<int32_t>(produced);
  return true;
}

}  // namespace vm
