// The block codec: one buffer of plain data to one self-describing block (24-byte header and a
// payload compressed by the level's method and, with a password, encrypted) and back.
#pragma once

#include <cstdint>
#include <string>

#include "codecs/codec_buffer.h"

namespace vm {

// The chunk size of a compression level (1,048,576 for levels without a method).
int32_t ECLChunkSize(uint8_t level);

// Encodes `inputSize` bytes into a new block. `password` holds password bytes (empty: no
// encryption). Returns false, with nothing allocated, on every failure.
bool ECLCompressAndEncryptBuffer(const void* input, int32_t inputSize, MallocBuffer* output,
                                 int32_t* outputSize, const std::string& password, uint8_t level,
                                 bool skipChecksum);

// Decodes one whole block of exactly `inputSize` bytes. Returns false on every failure but one:
// a header whose lengths disagree with `inputSize` raises vm::Exception.
bool ECLDecompressAndDecryptBuffer(const void* input, int32_t inputSize, MallocBuffer* output,
                                   const std::string& password, int32_t* outputSize);

}  // namespace vm
