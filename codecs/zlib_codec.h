// One-shot zlib stream (RFC 1950) compression and decompression of whole buffers.
#pragma once

#include <cstdint>

#include "codecs/codec_buffer.h"
#include "codecs/codec_errors.h"

namespace vm {

// Compresses with window 15 and memory level 8 at `level` (the container uses 1, 5 and 9).
// Raises ECompressionError "error" on failure.
CodecOutput ZCompressBuffer(const void* input, int32_t inputSize, int level);

// Decompresses one complete zlib stream. `expectedSize` (0 = unknown) sizes the first output
// buffer; the output grows as needed up to `outputLimit` bytes. Raises EDecompressionError
// "error" on failure, including a stream that ends early, asks for a preset dictionary or would
// decode to more than `outputLimit` bytes.
CodecOutput ZDecompressBuffer(const void* input, int32_t inputSize, int32_t expectedSize,
                              int64_t outputLimit = kMaxDecodedSize);

}  // namespace vm
