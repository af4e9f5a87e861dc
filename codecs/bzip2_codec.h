// bzip2 stream compression and decompression of whole buffers into given areas.
#pragma once

#include <cstdint>

#include "codecs/codec_errors.h"
#include "codecs/codec_memory.h"

namespace vm {

// The most a bzip2 stream of `inputSize` bytes takes (the library's own bound).
int64_t BZCompressBound(int32_t inputSize);

// Compresses with block size `blockSize100k` × 100,000 bytes (the container uses 2, 6 and 9)
// into `out`, which has room for BZCompressBound(inputSize) bytes; the library's state comes
// from `memory`. Returns the stream's length, or -1 should it not fit. Raises
// EBZCompressionError "error N" on failure.
int64_t BZCompressInto(const void* input, int32_t inputSize, int blockSize100k, uint8_t* out,
                       CodecMemory& memory);

// Decompresses one complete bzip2 stream into the `room` bytes at `out`, the library's state
// from `memory`. Returns the plain length, or -1 when the stream holds `room` bytes or more.
// Raises EBZDecompressionError "error N" for a stream that fails within the first `room`
// bytes, also for one that ends before its end-of-stream marker (N is then
// BZ_UNEXPECTED_EOF). `unread`, when given, receives the number of input bytes after the
// stream's end.
int64_t BZDecompressInto(const void* input, int32_t inputSize, uint8_t* out, int64_t room,
                         CodecMemory& memory, int32_t* unread = nullptr);

}  // namespace vm
