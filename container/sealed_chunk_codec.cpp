#include "container/sealed_chunk_codec.h"

#include <cstring>

#include "container/block_codec.h"
#include "sealed/chunk.h"

namespace vm {

bool EncodeSealedChunk(const sealed::SecretKey& payloadKey, uint8_t level, uint64_t index,
                       bool last, const uint8_t* plain, int32_t size,
                       std::vector<uint8_t>* record) {
  MallocBuffer block;
  int32_t blockSize = 0;
  if (size > 0 &&
      !ECLCompressAndEncryptBuffer(plain, size, &block, &blockSize, std::string(), level, true)) {
    return false;
  }
  if (static_cast<std::size_t>(blockSize) > sealed::kMaxChunkPlainSize) return false;
  record->resize(sealed::RecordSize(static_cast<std::size_t>(blockSize)));
  sealed::SealChunk(payloadKey, index, last, block.get(), static_cast<std::size_t>(blockSize),
                    record->data());
  return true;
}

SealedChunkResult DecodeSealedChunk(const sealed::SecretKey& payloadKey, uint64_t index, bool last,
                                    std::vector<uint8_t>* sealed, MallocBuffer* plain,
                                    int32_t* plainSize) {
  uint8_t* bytes = sealed->data();
  if (!sealed::OpenChunk(payloadKey, index, last, bytes, sealed->size(), bytes)) {
    return SealedChunkResult::kNotAuthentic;
  }
  const std::size_t blockSize = sealed->size() - sealed::kTagSize;
  if (blockSize == 0) {
    plain->reset();
    *plainSize = 0;
    return SealedChunkResult::kDecoded;
  }
  try {
    if (ECLDecompressAndDecryptBuffer(bytes, static_cast<int32_t>(blockSize), plain, std::string(),
                                      plainSize)) {
      return SealedChunkResult::kDecoded;
    }
  } catch (const std::exception&) {
    // a block whose lengths disagree: undecodable like any other
  }
  return SealedChunkResult::kUndecodable;
}

}  // namespace vm
