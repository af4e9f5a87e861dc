// The block codec: one buffer of plain data to one self-describing block (24-byte header and a
// payload compressed by the level's method and, with a password, encrypted) and back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "codecs/bzip2_blocks.h"
#include "codecs/codec_buffer.h"
#include "codecs/codec_memory.h"
#include "codecs/piece_runner.h"
#include "codecs/ppm.h"

namespace vm {

class TCipher_Rijndael;

// The chunk size of a compression level (1,048,576 for levels without a method).
int32_t ECLChunkSize(uint8_t level);

// How many pieces a whole chunk of `level` is coded in when a block coder is given a piece
// runner: the bzip2 blocks of the chunk, else 1.
int BlockPieces(uint8_t level);

// Encodes `inputSize` bytes into a new block. `password` holds password bytes (empty: no
// encryption). Returns false, with nothing allocated, on every failure.
bool ECLCompressAndEncryptBuffer(const void* input, int32_t inputSize, MallocBuffer* output,
                                 int32_t* outputSize, const std::string& password, uint8_t level,
                                 bool skipChecksum);

// Decodes one whole block of exactly `inputSize` bytes. Returns false on every failure but one:
// a header whose lengths disagree with `inputSize` raises vm::Exception.
bool ECLDecompressAndDecryptBuffer(const void* input, int32_t inputSize, MallocBuffer* output,
                                   const std::string& password, int32_t* outputSize);

// A decoded block: its plain bytes lie in `area`, in `owned` or, for a stored block, inside the
// block. `area` is kept from block to block.
struct DecodedBlock {
  ReusableBuffer area;
  CodecOutput owned;
  const uint8_t* data = nullptr;
  int32_t size = 0;

  // Lets go of the plain bytes, keeping `area` for the next block.
  void Reset() {
    owned = {};
    data = nullptr;
    size = 0;
  }
};

// The block codec for a run of blocks on one thread: the same blocks as the two functions
// above, with the key set up once and the PPM model memory kept from block to block.
class BlockCoder {
 public:
  // `password` holds password bytes (empty: no encryption, and encrypted blocks fail).
  explicit BlockCoder(const std::string& password);
  ~BlockCoder();
  BlockCoder(const BlockCoder&) = delete;
  BlockCoder& operator=(const BlockCoder&) = delete;

  // As ECLCompressAndEncryptBuffer, into `block` (kept from call to call by the caller). With
  // `pieces`, the bzip2 blocks of the stream are coded as its pieces; the bytes are the same.
  bool Encode(const uint8_t* input, int32_t inputSize, uint8_t level, bool skipChecksum,
              ReusableBuffer* block, int32_t* blockSize, PieceRunner* pieces = nullptr);
  // As ECLDecompressAndDecryptBuffer. The payload of `block` is decrypted in place, so its
  // bytes change, and a stored block's plain data is left there. With `pieces`, as Encode.
  bool Decode(uint8_t* block, int32_t inputSize, DecodedBlock* plain,
              PieceRunner* pieces = nullptr);

  // The library memory of this coder, for pieces of another coder's block run on its thread.
  CodecMemory& memory() { return memory_; }

 private:
  std::unique_ptr<TCipher_Rijndael> cipher_;
  PPMWorkspace ppm_;
  CodecMemory memory_;
  BZBlockAreas bzip2Blocks_;
};

}  // namespace vm
