// bzip2 streams coded block by block, the blocks perhaps on several threads at once, with the
// very bytes (and the very failures) of the one-shot functions of bzip2_codec.h.
//
// A bzip2 stream is a 4-byte header, blocks that each hold one part of the input and that the
// library codes without regard to the others, and a trailer with the combined CRC of the
// blocks; the blocks are bit strings, not aligned to bytes. The encoder finds where the library
// would end each block, codes each part as a stream of its own and joins their blocks. The
// decoder cuts a stream at its block headers, decodes each block as a stream of its own and
// takes the cut only when every block decodes and ends exactly where the next one starts;
// otherwise it decodes the stream in one go.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/codec_buffer.h"
#include "codecs/codec_memory.h"
#include "codecs/piece_runner.h"

namespace vm {

// Areas that one thread keeps for the blocks of its streams.
class BZBlockAreas {
 public:
  // Area `index`, with room for at least `size` bytes (contents not kept when it grows).
  uint8_t* Reserve(size_t index, int64_t size);
  // Makes sure there are `count` areas, before pieces on several threads use them.
  void Prepare(size_t count);

 private:
  std::vector<ReusableBuffer> areas_;
};

// Where the library ends each block when it compresses `input` with block size
// `blockSize100k`: the input offset at which each block starts (the first is 0). The limit of a
// block applies to the bytes after the library's first run-length stage, and a run that is
// still open when a block fills begins the next block.
std::vector<int32_t> BZBlockStarts(const uint8_t* input, int32_t inputSize, int blockSize100k);

// As BZCompressInto, with the blocks coded as pieces of `runner`.
int64_t BZCompressBlocksInto(const void* input, int32_t inputSize, int blockSize100k,
                             uint8_t* out, CodecMemory& memory, PieceRunner& runner,
                             BZBlockAreas& areas);

// As BZDecompressInto, with the blocks decoded as pieces of `runner` where the stream can be
// cut safely.
int64_t BZDecompressBlocksInto(const void* input, int32_t inputSize, uint8_t* out, int64_t room,
                               CodecMemory& memory, PieceRunner& runner, BZBlockAreas& areas);

}  // namespace vm
