#include "container/block_codec.h"

#include <cstring>
#include <new>

#include "base/exception.h"
#include "cipher/rijndael.h"
#include "codecs/bzip2_codec.h"
#include "codecs/zlib_codec.h"
#include "container/crc32.h"
#include "container/format.h"
#include "container/ppm_framing.h"

namespace vm {
namespace {

using format::GetI32;
using format::GetU32;
using format::Method;
using format::PutI32;
using format::PutU32;

MallocBuffer CopyOf(const uint8_t* data, int32_t size) {
  MallocBuffer copy(static_cast<uint8_t*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1)));
  if (!copy) throw std::bad_alloc();
  if (size > 0) std::memcpy(copy.get(), data, static_cast<size_t>(size));
  return copy;
}

// Compresses by the level's method; false when the method fails or produces nothing.
bool Compress(const uint8_t* input, int32_t size, uint8_t level, CodecOutput* out) {
  const format::LevelInfo info = format::Level(level);
  switch (info.method) {
    case Method::kStored:
      *out = {CopyOf(input, size), size};
      return true;
    case Method::kZlib:
      *out = ZCompressBuffer(input, size, info.parameter);
      return out->size > 0;
    case Method::kBzip2:
      *out = BZCompressBuffer(input, size, info.parameter);
      return out->size > 0;
    case Method::kPpm:
      return PPMFramedCompress(input, size, info.chunkSize, info.parameter, info.ppmMemoryMiB, out);
    case Method::kNone:
      break;
  }
  return false;
}

bool Decompress(const uint8_t* payload, int32_t size, int32_t plainSize, uint8_t level,
                CodecOutput* out) {
  switch (format::Level(level).method) {
    case Method::kStored:
      if (size > kMaxDecodedSize) return false;
      *out = {CopyOf(payload, size), size};
      return true;
    case Method::kZlib:
      *out = ZDecompressBuffer(payload, size, plainSize);
      return out->size > 0;
    case Method::kBzip2:
      *out = BZDecompressBuffer(payload, size, plainSize);
      return out->size > 0;
    case Method::kPpm:
      return PPMFramedDecompress(payload, size, plainSize, out);
    case Method::kNone:
      break;
  }
  return false;
}

}  // namespace

int32_t ECLChunkSize(uint8_t level) {
  return format::Level(level).chunkSize;
}

bool ECLCompressAndEncryptBuffer(const void* input, int32_t inputSize, MallocBuffer* output,
                                 int32_t* outputSize, const std::string& password, uint8_t level,
                                 bool skipChecksum) {
  if (inputSize <= 0 || input == nullptr) return false;
  const auto* plain = static_cast<const uint8_t*>(input);
  uint8_t header[format::kBlockHeaderSize] = {};
  std::memcpy(header, format::kBlockMagic, 4);
  PutI32(header + format::kBlockPlainSizeOffset, inputSize);
  header[format::kBlockLevelOffset] = level;
  if (!password.empty()) {
    header[format::kBlockEncryptedOffset] = 1;
    header[format::kBlockEncrypted2Offset] = 1;
  }
  if (!skipChecksum) {
    header[format::kBlockHasChecksumOffset] = 1;
    PutU32(header + format::kBlockChecksumOffset, UpdateCRC32(0, plain, inputSize));
  }
  try {
    CodecOutput payload;
    if (!Compress(plain, inputSize, level, &payload)) return false;
    if (!password.empty()) {
      TCipher_Rijndael cipher(password);
      cipher.EncodeBuffer(payload.data.get(), payload.data.get(), payload.size);
    }
    PutI32(header + format::kBlockDataSizeOffset, payload.size);
    const int64_t total = int64_t{format::kBlockHeaderSize} + payload.size;
    if (total > INT32_MAX) return false;
    MallocBuffer block(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(total))));
    if (!block) return false;
    std::memcpy(block.get(), header, sizeof(header));
    std::memcpy(block.get() + sizeof(header), payload.data.get(),
                static_cast<size_t>(payload.size));
    *output = std::move(block);
    *outputSize = static_cast<int32_t>(total);
    return true;
  } catch (...) {
    return false;
  }
}

bool ECLDecompressAndDecryptBuffer(const void* input, int32_t inputSize, MallocBuffer* output,
                                   const std::string& password, int32_t* outputSize) {
  if (inputSize <= 0 || input == nullptr) return false;
  const auto* block = static_cast<const uint8_t*>(input);
  if (inputSize < format::kBlockHeaderSize || std::memcmp(block, format::kBlockMagic, 4) != 0) {
    return false;
  }
  const int32_t dataSize = GetI32(block + format::kBlockDataSizeOffset);
  const int32_t plainSize = GetI32(block + format::kBlockPlainSizeOffset);
  const int32_t extraSize = GetI32(block + format::kBlockExtraSizeOffset);
  if (int64_t{dataSize} + format::kBlockHeaderSize + extraSize != inputSize) {
    throw Exception(format::msg::kInvalidBlockLength);
  }
  if (dataSize < 0 || extraSize < 0) return false;
  const uint8_t level = block[format::kBlockLevelOffset];
  const uint8_t* payload = block + format::kBlockHeaderSize + extraSize;
  try {
    MallocBuffer decrypted;
    if (block[format::kBlockEncryptedOffset] != 0) {
      if (password.empty()) return false;
      decrypted = CopyOf(payload, dataSize);
      TCipher_Rijndael cipher(password);
      cipher.DecodeBuffer(decrypted.get(), decrypted.get(), dataSize);
      payload = decrypted.get();
    }
    CodecOutput plain;
    if (!Decompress(payload, dataSize, plainSize, level, &plain)) return false;
    if (block[format::kBlockHasChecksumOffset] != 0 &&
        UpdateCRC32(0, plain.data.get(), plain.size) !=
            GetU32(block + format::kBlockChecksumOffset)) {
      return false;
    }
    *output = std::move(plain.data);
    *outputSize = plain.size;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace vm
