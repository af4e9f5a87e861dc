// zlib stream (RFC 1950) compression and decompression of whole buffers into given areas.
#pragma once

#include <cstdint>

#include "codecs/codec_errors.h"
#include "codecs/codec_memory.h"

namespace vm {

// The most a zlib stream of `inputSize` bytes takes (the library's own bound).
int64_t ZCompressBound(int32_t inputSize);

// Compresses with window 15 and memory level 8 at `level` (the container uses 1, 5 and 9) into
// `out`, which has room for ZCompressBound(inputSize) bytes; the library's state comes from
// `memory`. Returns the stream's length, or -1 should it not fit. Raises ECompressionError
// "error" on failure.
int64_t ZCompressInto(const void* input, int32_t inputSize, int level, uint8_t* out,
                      CodecMemory& memory);

// Decompresses one complete zlib stream into the `room` bytes at `out`, the library's state
// from `memory`. Returns the plain length, or -1 when the stream holds `room` bytes or more.
// Raises EDecompressionError "error" for a stream that fails within the first `room` bytes:
// damaged, ending early or asking for a preset dictionary.
int64_t ZDecompressInto(const void* input, int32_t inputSize, uint8_t* out, int64_t room,
                        CodecMemory& memory);

}  // namespace vm
