#include "container/block_codec.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/exception.h"
#include "cipher/rijndael.h"
#include "codecs/bzip2_blocks.h"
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

// The runner for the blocks of a bzip2 stream (null: the stream in one go) and the areas of
// its pieces.
struct Bzip2Pieces {
  PieceRunner* runner;
  BZBlockAreas* areas;
};

// Compresses by the level's method (not kStored, whose payload is the input); false when the
// method fails or produces nothing. zlib and bzip2 write into `block` after its header and
// leave `*payload` null; PPM leaves its payload in `out` and points `*payload` at it.
bool Compress(const uint8_t* input, int32_t size, uint8_t level, PPMWorkspace& ppm,
              CodecMemory& memory, Bzip2Pieces bzip2, ReusableBuffer* block, CodecOutput* out,
              const uint8_t** payload, int64_t* payloadSize) {
  const format::LevelInfo info = format::Level(level);
  switch (info.method) {
    case Method::kZlib:
    case Method::kBzip2: {
      const bool zlib = info.method == Method::kZlib;
      const int64_t bound = zlib ? ZCompressBound(size) : BZCompressBound(size);
      uint8_t* body = block->Reserve(format::kBlockHeaderSize + bound) + format::kBlockHeaderSize;
      *payload = nullptr;
      if (zlib) {
        *payloadSize = ZCompressInto(input, size, info.parameter, body, memory);
      } else if (bzip2.runner != nullptr) {
        *payloadSize = BZCompressBlocksInto(input, size, info.parameter, body, memory,
                                            *bzip2.runner, *bzip2.areas);
      } else {
        *payloadSize = BZCompressInto(input, size, info.parameter, body, memory);
      }
      return *payloadSize > 0;
    }
    case Method::kPpm:
      if (!PPMFramedCompress(input, size, info.chunkSize, info.parameter, info.ppmMemoryMiB, ppm,
                             out)) {
        return false;
      }
      *payload = out->data.get();
      *payloadSize = out->size;
      return true;
    case Method::kStored:
    case Method::kNone:
      break;
  }
  return false;
}

// Decompresses by the level's method (not kStored, whose plain data is the payload) into `out`.
bool Decompress(const uint8_t* payload, int32_t size, int32_t plainSize, uint8_t level,
                PPMWorkspace& ppm, CodecMemory& memory, Bzip2Pieces bzip2, DecodedBlock* out) {
  const Method method = format::Level(level).method;
  if (method == Method::kPpm) {
    const bool decoded = PPMFramedDecompress(payload, size, plainSize, ppm, &out->owned);
    out->data = out->owned.data.get();
    out->size = out->owned.size;
    return decoded;
  }
  if (method != Method::kZlib && method != Method::kBzip2) return false;
  // Room for one byte more than any block holds, so that a stream that decodes to more (damaged
  // or hostile) shows it and fails, whatever length its header claims.
  constexpr int64_t kRoom = kMaxDecodedSize + 1;
  uint8_t* area = out->area.Reserve(kRoom);
  const int64_t got =
      method == Method::kZlib ? ZDecompressInto(payload, size, area, kRoom, memory)
      : bzip2.runner != nullptr
          ? BZDecompressBlocksInto(payload, size, area, kRoom, memory, *bzip2.runner,
                                   *bzip2.areas)
          : BZDecompressInto(payload, size, area, kRoom, memory);
  if (got <= 0) return false;
  out->data = area;
  out->size = static_cast<int32_t>(got);
  return true;
}

}  // namespace

int32_t ECLChunkSize(uint8_t level) {
  return format::Level(level).chunkSize;
}

int BlockPieces(uint8_t level) {
  const format::LevelInfo info = format::Level(level);
  if (info.method != Method::kBzip2) return 1;
  const int32_t block = 100'000 * info.parameter;
  return (info.chunkSize + block - 1) / block;
}

BlockCoder::BlockCoder(const std::string& password) {
  if (!password.empty()) cipher_ = std::make_unique<TCipher_Rijndael>(password);
}

BlockCoder::~BlockCoder() = default;

bool BlockCoder::Encode(const uint8_t* plain, int32_t inputSize, uint8_t level, bool skipChecksum,
                        ReusableBuffer* out, int32_t* outSize, PieceRunner* pieces) {
  if (inputSize <= 0 || plain == nullptr) return false;
  try {
    // The payload to place after the header, or null when the codec wrote it there.
    const uint8_t* payload = plain;
    int64_t payloadSize = inputSize;
    CodecOutput compressed;
    if (format::Level(level).method != Method::kStored &&
        !Compress(plain, inputSize, level, ppm_, memory_, {pieces, &bzip2Blocks_}, out,
                  &compressed, &payload, &payloadSize)) {
      return false;
    }
    const int64_t total = int64_t{format::kBlockHeaderSize} + payloadSize;
    if (total > INT32_MAX) return false;

    uint8_t* block = payload != nullptr ? out->Reserve(total) : out->data();
    std::memset(block, 0, format::kBlockHeaderSize);
    std::memcpy(block, format::kBlockMagic, 4);
    PutI32(block + format::kBlockDataSizeOffset, static_cast<int32_t>(payloadSize));
    PutI32(block + format::kBlockPlainSizeOffset, inputSize);
    block[format::kBlockLevelOffset] = level;
    if (cipher_) {
      block[format::kBlockEncryptedOffset] = 1;
      block[format::kBlockEncrypted2Offset] = 1;
    }
    if (!skipChecksum) {
      block[format::kBlockHasChecksumOffset] = 1;
      PutU32(block + format::kBlockChecksumOffset, UpdateCRC32(0, plain, inputSize));
    }
    uint8_t* body = block + format::kBlockHeaderSize;
    if (payload == nullptr) payload = body;
    if (cipher_) {
      // Every block starts its chain from the initial vector, as a new cipher object would.
      cipher_->Done();
      cipher_->EncodeBuffer(payload, body, static_cast<int32_t>(payloadSize));
    } else if (payload != body) {
      std::memcpy(body, payload, static_cast<size_t>(payloadSize));
    }
    *outSize = static_cast<int32_t>(total);
    return true;
  } catch (...) {
    return false;
  }
}

bool BlockCoder::Decode(uint8_t* block, int32_t inputSize, DecodedBlock* out,
                        PieceRunner* pieces) {
  if (inputSize <= 0 || block == nullptr) return false;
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
  uint8_t* payload = block + format::kBlockHeaderSize + extraSize;
  try {
    if (block[format::kBlockEncryptedOffset] != 0) {
      if (!cipher_) return false;
      cipher_->Done();
      cipher_->DecodeBuffer(payload, payload, dataSize);
    }
    out->Reset();
    if (format::Level(level).method == Method::kStored) {
      if (dataSize > kMaxDecodedSize) return false;
      out->data = payload;
      out->size = dataSize;
    } else if (!Decompress(payload, dataSize, plainSize, level, ppm_, memory_,
                           {pieces, &bzip2Blocks_}, out)) {
      return false;
    }
    return block[format::kBlockHasChecksumOffset] == 0 ||
           UpdateCRC32(0, out->data, out->size) == GetU32(block + format::kBlockChecksumOffset);
  } catch (...) {
    return false;
  }
}

bool ECLCompressAndEncryptBuffer(const void* input, int32_t inputSize, MallocBuffer* output,
                                 int32_t* outputSize, const std::string& password, uint8_t level,
                                 bool skipChecksum) {
  try {
    BlockCoder coder(password);
    ReusableBuffer block;
    int32_t size = 0;
    if (!coder.Encode(static_cast<const uint8_t*>(input), inputSize, level, skipChecksum, &block,
                      &size)) {
      return false;
    }
    *output = CopyOf(block.data(), size);
    *outputSize = size;
    return true;
  } catch (...) {
    return false;
  }
}

bool ECLDecompressAndDecryptBuffer(const void* input, int32_t inputSize, MallocBuffer* output,
                                   const std::string& password, int32_t* outputSize) {
  if (inputSize <= 0 || input == nullptr) return false;
  MallocBuffer copy;
  std::unique_ptr<BlockCoder> coder;
  try {
    copy = CopyOf(static_cast<const uint8_t*>(input), inputSize);
    coder = std::make_unique<BlockCoder>(password);
  } catch (...) {
    return false;
  }
  DecodedBlock plain;
  // The length mismatch of the header leaves as its exception.
  if (!coder->Decode(copy.get(), inputSize, &plain)) return false;
  try {
    *output = plain.owned.data ? std::move(plain.owned.data) : CopyOf(plain.data, plain.size);
    *outputSize = plain.size;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace vm
