// One-shot bzip2 stream compression and decompression of whole buffers.
#pragma once

#include <cstdint>

#include "codecs/codec_buffer.h"
#include "codecs/codec_errors.h"

namespace vm {

// Compresses with block size `blockSize100k` × 100,000 bytes (the container uses 2, 6 and 9).
// Raises EBZCompressionError "error N" on failure.
CodecOutput BZCompressBuffer(const void* input, int32_t inputSize, int blockSize100k);

// Decompresses one complete bzip2 stream; `expectedSize` (0 = unknown) sizes the first output
// buffer, which grows up to `outputLimit` bytes. Raises EBZDecompressionError "error N" on
// failure, also for a stream that ends before its end-of-stream marker and for one that would
// decode to more than `outputLimit` bytes (N is then BZ_OUTBUFF_FULL).
CodecOutput BZDecompressBuffer(const void* input, int32_t inputSize, int32_t expectedSize,
                               int64_t outputLimit = kMaxDecodedSize);

}  // namespace vm
