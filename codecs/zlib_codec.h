// One-shot zlib stream (RFC 1950) compression and decompression of whole buffers.
#pragma once

#include <cstdint>

#include "codecs/codec_buffer.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_memory.h"

namespace vm {

// Compresses with window 15 and memory level 8 at `level` (the container uses 1, 5 and 9).
// Raises ECompressionError "error" on failure.
CodecOutput ZCompressBuffer(const void* input, int32_t inputSize, int level);

// Decompresses one complete zlib stream. `expectedSize` (0 = unknown) sizes the first output
// buffer; the output grows as needed up to `outputLimit` bytes. Raises EDecompressionError
// "error" on failure, including a stream that ends early, asks for a preset dictionary or would
// decode to more than `outputLimit` bytes.
// The library's state comes from `memory` when one is given.
CodecOutput ZDecompressBuffer(const void* input, int32_t inputSize, int32_t expectedSize,
                              int64_t outputLimit = kMaxDecodedSize,
                              CodecMemory* memory = nullptr);

// The same stream as ZCompressBuffer, written into `out`, which has room for
// ZCompressBound(inputSize) bytes; the library's state comes from `memory`. Returns the
// stream's length, or -1 should it not fit. Raises ECompressionError "error" on failure.
int64_t ZCompressBound(int32_t inputSize);
int64_t ZCompressInto(const void* input, int32_t inputSize, int level, uint8_t* out,
                      CodecMemory& memory);

// Decompresses one complete zlib stream into the `room` bytes at `out`, the library's state
// from `memory`. Returns the plain length, or -1 when the stream holds `room` bytes or more
// (ZDecompressBuffer then tells its length or failure). Raises EDecompressionError "error" as
// ZDecompressBuffer does for a stream that fails within the first `room` bytes.
int64_t ZDecompressInto(const void* input, int32_t inputSize, uint8_t* out, int64_t room,
                        CodecMemory& memory);

}  // namespace vm
