#include "codecs/bzip2_blocks.h"

#include <algorithm>
#include <cstring>

#include "codecs/bzip2_codec.h"

namespace vm {
namespace {

constexpr uint64_t kBlockMagic = 0x314159265359;  // starts every block
constexpr uint64_t kEndMagic = 0x177245385090;    // starts the trailer
constexpr int kMagicBits = 48;
constexpr int kCrcBits = 32;
constexpr int64_t kHeaderBits = 32;  // "BZh" and the block-size digit
constexpr int64_t kTrailerBits = kMagicBits + kCrcBits;
// The most blocks a stream is cut into; the container's largest chunk makes at most 4 blocks at
// any of its levels. A stream with more magics than that is decoded in one go.
constexpr size_t kMostPieces = 4;

// `count` (at most 56) bits of `data` from bit `at` on, most significant first; bits past the
// end read as 0.
uint64_t BitsAt(const uint8_t* data, int64_t size, int64_t at, int count) {
  const int64_t byte = at >> 3;
  uint64_t word = 0;
  if (byte + 8 <= size) {
    std::memcpy(&word, data + byte, 8);
    word = __builtin_bswap64(word);
  } else {
    for (int64_t i = 0; i < 8; ++i) {
      word = (word << 8) | (byte + i < size ? data[byte + i] : 0);
    }
  }
  return (word << (at & 7)) >> (64 - count);
}

// Writes bits most significant first from bit `at` of `out` on; the bits before `at` in its
// byte are kept.
class BitWriter {
 public:
  BitWriter(uint8_t* out, int64_t at)
      : out_(out), byte_(at >> 3), pending_(static_cast<int>(at & 7)) {
    if (pending_ > 0) bits_ = out_[byte_] >> (8 - pending_);
  }
  void Put(uint64_t bits, int count) {  // count at most 56
    bits_ = (bits_ << count) | (bits & ((uint64_t{1} << count) - 1));
    pending_ += count;
    while (pending_ >= 8) {
      pending_ -= 8;
      out_[byte_++] = static_cast<uint8_t>(bits_ >> pending_);
    }
  }
  void Copy(const uint8_t* data, int64_t size, int64_t from, int64_t count) {
    while (count > 0) {
      const int n = static_cast<int>(std::min<int64_t>(count, 56));
      Put(BitsAt(data, size, from, n), n);
      from += n;
      count -= n;
    }
  }
  // Pads the last byte with zeros; the length written so far in bytes.
  int64_t Finish() {
    if (pending_ > 0) Put(0, 8 - pending_);
    return byte_;
  }

 private:
  uint8_t* out_;
  int64_t byte_;
  int pending_;  // bits in bits_ not yet written
  uint64_t bits_ = 0;
};

// The bit at which the trailer of a stream of `size` bytes starts: the end magic followed by
// the CRC and fewer than 8 bits of padding up to the end. -1 when the stream ends otherwise.
// The end magic cannot overlap itself at a shift below 8, so there is at most one such place.
int64_t TrailerAt(const uint8_t* data, int64_t size) {
  for (int pad = 0; pad < 8; ++pad) {
    const int64_t at = 8 * size - kTrailerBits - pad;
    if (at >= kHeaderBits && BitsAt(data, size, at, kMagicBits) == kEndMagic) return at;
  }
  return -1;
}

uint32_t Crc32At(const uint8_t* data, int64_t size, int64_t at) {
  return static_cast<uint32_t>(BitsAt(data, size, at, kCrcBits));
}

// The combined CRC of a stream folds in the CRC of each block in turn.
uint32_t Combine(uint32_t combined, uint32_t blockCrc) {
  return ((combined << 1) | (combined >> 31)) ^ blockCrc;
}

// Every bit at which a block magic starts, in order.
std::vector<int64_t> BlockMagicsIn(const uint8_t* data, int64_t size) {
  std::vector<int64_t> found;
  // At each of the 8 shifts the magic covers the byte after its first one whole: look for that
  // byte, then compare all 48 bits.
  for (int shift = 0; shift < 8; ++shift) {
    const auto whole = static_cast<uint8_t>(kBlockMagic >> (kMagicBits - 16 + shift));
    for (const uint8_t* p = data + 1; p < data + size;) {
      p = static_cast<const uint8_t*>(std::memchr(p, whole, static_cast<size_t>(data + size - p)));
      if (p == nullptr) break;
      const int64_t at = 8 * (p - data - 1) + shift;
      if (at + kMagicBits <= 8 * size && BitsAt(data, size, at, kMagicBits) == kBlockMagic) {
        found.push_back(at);
      }
      ++p;
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Runs the pieces, noting each failure instead of raising it.
void RunNoting(PieceRunner& runner, int count, std::vector<char>& failed,
               const PieceTask& task) {
  failed.assign(static_cast<size_t>(count), 0);
  runner.Run(count, [&](int piece, CodecMemory& memory) {
    try {
      task(piece, memory);
    } catch (...) {
      failed[static_cast<size_t>(piece)] = 1;
    }
  });
}

}  // namespace

uint8_t* BZBlockAreas::Reserve(size_t index, int64_t size) {
  Prepare(index + 1);
  return areas_[index].Reserve(size);
}

void BZBlockAreas::Prepare(size_t count) {
  if (areas_.size() < count) areas_.resize(count);
}

std::vector<int32_t> BZBlockStarts(const uint8_t* input, int32_t inputSize, int blockSize100k) {
  // The library's first stage writes a run of 4 to 255 equal bytes as 4 bytes and a count, a
  // shorter run as it is; a block is full once it holds this many bytes.
  const int64_t limit = 100'000 * int64_t{blockSize100k} - 19;
  // No run takes more than 5 bytes for every 4 it holds, so once the bytes left would take
  // less than a block, no block ends among them and the scan may stop.
  const auto fillsBlock = [&](int32_t from) { return 5 * int64_t{inputSize - from} >= 4 * limit; };
  std::vector<int32_t> starts{0};
  int run = 256;  // the byte of the open run (none yet)
  int length = 0;
  int64_t held = 0;
  if (!fillsBlock(0)) return starts;
  for (int32_t i = 0; i < inputSize; ++i) {
    const int c = input[i];
    if (c == run && length < 255) {
      ++length;
      continue;
    }
    // The open run goes into the block, and `c` opens the next.
    if (run < 256) held += length <= 3 ? length : 5;
    run = c;
    length = 1;
    // With more input to come, a full block ends here: the run `c` opened, still open, starts
    // the next block. The library finishes its last block with all that is left.
    if (held >= limit && i + 1 < inputSize) {
      starts.push_back(i);
      held = 0;
      if (!fillsBlock(i)) break;
    }
  }
  return starts;
}

int64_t BZCompressBlocksInto(const void* input, int32_t inputSize, int blockSize100k,
                             uint8_t* out, CodecMemory& memory, PieceRunner& runner,
                             BZBlockAreas& areas) {
  const auto* in = static_cast<const uint8_t*>(input);
  const std::vector<int32_t> starts =
      inputSize > 0 ? BZBlockStarts(in, inputSize, blockSize100k) : std::vector<int32_t>{0};
  const int pieces = static_cast<int>(starts.size());
  if (pieces == 1) return BZCompressInto(input, inputSize, blockSize100k, out, memory);

  // Each block as a stream of its own; the first in place, as the joined stream begins with it.
  const auto lengthOf = [&](int piece) {
    return (piece + 1 < pieces ? starts[static_cast<size_t>(piece) + 1] : inputSize) -
           starts[static_cast<size_t>(piece)];
  };
  areas.Prepare(static_cast<size_t>(pieces));
  std::vector<uint8_t*> streams(static_cast<size_t>(pieces), out);
  for (int piece = 1; piece < pieces; ++piece) {
    streams[static_cast<size_t>(piece)] =
        areas.Reserve(static_cast<size_t>(piece), BZCompressBound(lengthOf(piece)));
  }
  std::vector<int64_t> sizes(static_cast<size_t>(pieces), -1);
  std::vector<char> failed;
  RunNoting(runner, pieces, failed, [&](int piece, CodecMemory& own) {
    sizes[static_cast<size_t>(piece)] =
        BZCompressInto(in + starts[static_cast<size_t>(piece)], lengthOf(piece), blockSize100k,
                       streams[static_cast<size_t>(piece)], own);
  });

  // Each block's bits run from the header to its stream's trailer.
  std::vector<int64_t> ends(static_cast<size_t>(pieces), -1);
  bool joinable = true;
  int64_t bits = kHeaderBits + kTrailerBits;
  for (size_t piece = 0; piece < streams.size() && joinable; ++piece) {
    ends[piece] = failed[piece] || sizes[piece] <= 0 ? -1 : TrailerAt(streams[piece], sizes[piece]);
    joinable = ends[piece] > kHeaderBits;
    bits += ends[piece] - kHeaderBits;
  }
  // A block that failed or did not fit: the one-shot stream tells how the whole fares.
  if (!joinable) return BZCompressInto(input, inputSize, blockSize100k, out, memory);
  if ((bits + 7) / 8 > BZCompressBound(inputSize)) return -1;

  uint32_t combined = 0;
  for (size_t piece = 0; piece < streams.size(); ++piece) {
    // A block's CRC follows its magic.
    combined = Combine(combined, Crc32At(streams[piece], sizes[piece], kHeaderBits + kMagicBits));
  }
  BitWriter writer(out, ends[0]);
  for (size_t piece = 1; piece < streams.size(); ++piece) {
    writer.Copy(streams[piece], sizes[piece], kHeaderBits, ends[piece] - kHeaderBits);
  }
  writer.Put(kEndMagic, kMagicBits);
  writer.Put(combined, kCrcBits);
  return writer.Finish();
}

int64_t BZDecompressBlocksInto(const void* input, int32_t inputSize, uint8_t* out, int64_t room,
                               CodecMemory& memory, PieceRunner& runner, BZBlockAreas& areas) {
  const auto* in = static_cast<const uint8_t*>(input);
  const auto inOneGo = [&] { return BZDecompressInto(input, inputSize, out, room, memory); };
  if (inputSize < 14 || std::memcmp(in, "BZh", 3) != 0) return inOneGo();
  const int64_t trailer = TrailerAt(in, inputSize);
  if (trailer < 0) return inOneGo();
  // Every block starts with the magic, so every block start is among these. A magic that is no
  // block start (it lies within coded data) makes the block before it fail, and so the cut. A
  // magic that reaches into the trailer, or a stream whose first block does not start right
  // after the header, is left to the library.
  std::vector<int64_t> starts = BlockMagicsIn(in, inputSize);
  if (starts.size() < 2 || starts.size() > kMostPieces || starts.front() != kHeaderBits ||
      starts.back() + kMagicBits > trailer) {
    return inOneGo();
  }
  const int pieces = static_cast<int>(starts.size());
  starts.push_back(trailer);

  // Piece i: the header, block i and a trailer with its CRC as the combined one, decoded into
  // `out` for the first block and into an area of its own for the others.
  areas.Prepare(2 * static_cast<size_t>(pieces));
  std::vector<uint8_t*> streams(static_cast<size_t>(pieces));
  std::vector<int64_t> streamSizes(static_cast<size_t>(pieces));
  std::vector<uint8_t*> plain(static_cast<size_t>(pieces), out);
  std::vector<uint32_t> crcs(static_cast<size_t>(pieces));
  for (size_t piece = 0; piece < streams.size(); ++piece) {
    const int64_t bits = kHeaderBits + starts[piece + 1] - starts[piece] + kTrailerBits;
    streamSizes[piece] = (bits + 7) / 8;
    streams[piece] = areas.Reserve(2 * piece, streamSizes[piece]);
    if (piece > 0) plain[piece] = areas.Reserve(2 * piece + 1, room);
    crcs[piece] = Crc32At(in, inputSize, starts[piece] + kMagicBits);
  }
  std::vector<int64_t> made(static_cast<size_t>(pieces), -1);
  std::vector<char> failed;
  RunNoting(runner, pieces, failed, [&](int index, CodecMemory& own) {
    const auto piece = static_cast<size_t>(index);
    uint8_t* stream = streams[piece];
    std::memcpy(stream, in, 4);
    BitWriter writer(stream, kHeaderBits);
    writer.Copy(in, inputSize, starts[piece], starts[piece + 1] - starts[piece]);
    writer.Put(kEndMagic, kMagicBits);
    writer.Put(crcs[piece], kCrcBits);
    writer.Finish();
    int32_t unread = -1;
    made[piece] = BZDecompressInto(stream, static_cast<int32_t>(streamSizes[piece]),
                                   plain[piece], room, own, &unread);
    // A block that ends before the cut would leave input unread: the cut is not its end.
    if (unread != 0) made[piece] = -1;
  });

  uint32_t combined = 0;
  int64_t total = 0;
  for (size_t piece = 0; piece < made.size(); ++piece) {
    if (failed[piece] || made[piece] < 0) return inOneGo();
    combined = Combine(combined, crcs[piece]);
    total += made[piece];
  }
  // The stream's own combined CRC decides, as in the library.
  if (combined != Crc32At(in, inputSize, trailer + kMagicBits)) return inOneGo();
  if (total >= room) return -1;
  int64_t at = made[0];
  for (size_t piece = 1; piece < made.size(); ++piece) {
    std::memcpy(out + at, plain[piece], static_cast<size_t>(made[piece]));
    at += made[piece];
  }
  return total;
}

}  // namespace vm
