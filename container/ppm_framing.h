// The PPM payload of a block: the plain length, then per sub-block of one chunk a length and a
// PPM stream. This is the block codec's one entry point to the PPM coder (levels 3, 4 and 6).
#pragma once

#include <cstdint>

#include "codecs/codec_buffer.h"
#include "codecs/ppm.h"

namespace vm {

// Frames `inputSize` bytes cut into sub-blocks of `chunkSize`. Returns false when a sub-block
// fails or its stream would not fit the payload area of inputSize + inputSize/20 + 50 bytes.
// `workspace` holds the model memory of every sub-block.
bool PPMFramedCompress(const uint8_t* input, int32_t inputSize, int32_t chunkSize, int maxOrder,
                       int memoryMiB, PPMWorkspace& workspace, CodecOutput* payload);

// Decodes a framed payload of `size` bytes whose plain length must be `plainSize`. Every length
// read is checked against the payload and the output before use.
bool PPMFramedDecompress(const uint8_t* payload, int32_t size, int32_t plainSize,
                         PPMWorkspace& workspace, CodecOutput* plain);

}  // namespace vm
