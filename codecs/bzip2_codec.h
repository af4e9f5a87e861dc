// One-shot bzip2 stream compression and decompression of whole buffers.
#pragma once

#include <cstdint>

#include "codecs/codec_buffer.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_memory.h"

namespace vm {

// Compresses with block size `blockSize100k` × 100,000 bytes (the container uses 2, 6 and 9).
// Raises EBZCompressionError "error N" on failure.
CodecOutput BZCompressBuffer(const void* input, int32_t inputSize, int blockSize100k);

// Decompresses one complete bzip2 stream; `expectedSize` (0 = unknown) sizes the first output
// buffer, which grows up to `outputLimit` bytes. Raises EBZDecompressionError "error N" on
// failure, also for a stream that ends before its end-of-stream marker and for one that would
// decode to more than `outputLimit` bytes (N is then BZ_OUTBUFF_FULL).
// The library's state comes from `memory` when one is given.
CodecOutput BZDecompressBuffer(const void* input, int32_t inputSize, int32_t expectedSize,
                               int64_t outputLimit = kMaxDecodedSize,
                               CodecMemory* memory = nullptr);

// The same stream as BZCompressBuffer, written into `out`, which has room for
// BZCompressBound(inputSize) bytes; the library's state comes from `memory`. Returns the
// stream's length, or -1 should it not fit. Raises EBZCompressionError "error N" on failure.
int64_t BZCompressBound(int32_t inputSize);
int64_t BZCompressInto(const void* input, int32_t inputSize, int blockSize100k, uint8_t* out,
                       CodecMemory& memory);

// Decompresses one complete bzip2 stream into the `room` bytes at `out`, the library's state
// from `memory`. Returns the plain length, or -1 when the stream holds `room` bytes or more
// (BZDecompressBuffer then tells its length or failure). Raises EBZDecompressionError as
// BZDecompressBuffer does for a stream that fails within the first `room` bytes.
int64_t BZDecompressInto(const void* input, int32_t inputSize, uint8_t* out, int64_t room,
                         CodecMemory& memory);

}  // namespace vm
