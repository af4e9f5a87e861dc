// bzip2 streams coded block by block: the library's one-shot bytes and failures, whatever the
// input does at the block limit, whether the pieces run in turn or at once.
#include "codecs/bzip2_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/exception.h"
#include "codecs/bzip2_codec.h"

namespace vm {
namespace {

using Bytes = std::vector<uint8_t>;

// Pieces in turn on this thread, or each on a thread of its own with its own memory.
class InTurn final : public PieceRunner {
 public:
  void Run(int count, const PieceTask& task) override {
    for (int piece = 0; piece < count; ++piece) task(piece, memory_);
  }

 private:
  CodecMemory memory_;
};

class AtOnce final : public PieceRunner {
 public:
  void Run(int count, const PieceTask& task) override {
    std::vector<CodecMemory> memory(static_cast<size_t>(count));
    std::vector<std::thread> threads;
    for (int piece = 0; piece < count; ++piece) {
      threads.emplace_back([&, piece] { task(piece, memory[static_cast<size_t>(piece)]); });
    }
    for (std::thread& t : threads) t.join();
  }
};

Bytes Random(size_t size, uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<uint8_t>(gen());
  return out;
}

Bytes Text(size_t size) {
  static const char* kWords[] = {"block ", "sort ", "vault ", "mere ", "the ", "of ", "\n"};
  std::mt19937 gen(3);
  Bytes out;
  while (out.size() < size) {
    const char* w = kWords[gen() % 7];
    out.insert(out.end(), w, w + std::strlen(w));
  }
  out.resize(size);
  return out;
}

// Runs of `length` equal bytes, each run a new byte value, up to `size` bytes.
Bytes Runs(size_t size, size_t length) {
  Bytes out(size);
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(i / length * 7 + 1);
  return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes OneShot(const Bytes& input, int blockSize100k) {
  CodecMemory memory;
  const auto size = static_cast<int32_t>(input.size());
  Bytes out(static_cast<size_t>(BZCompressBound(size)));
  out.resize(static_cast<size_t>(
      BZCompressInto(input.data(), size, blockSize100k, out.data(), memory)));
  return out;
}

Bytes ByBlocks(const Bytes& input, int blockSize100k, PieceRunner& runner) {
  CodecMemory memory;
  BZBlockAreas areas;
  const auto size = static_cast<int32_t>(input.size());
  Bytes out(static_cast<size_t>(BZCompressBound(size)));
  const int64_t n =
      BZCompressBlocksInto(input.data(), size, blockSize100k, out.data(), memory, runner, areas);
  out.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
  return out;
}

struct Input {
  std::string name;
  Bytes data;
  int blockSize100k;
};

// Block size 1 has a limit of 99,981 bytes after the first run-length stage.
constexpr size_t kLimit1 = 99'981;

std::vector<Input> Inputs() {
  std::vector<Input> inputs = {
      {"empty", {}, 1},
      {"one byte", {'x'}, 1},
      {"text", Text(1'000'000), 9},
      {"text, block size 2", Text(700'000), 2},
      {"random", Random(1'572'864, 1), 9},
      {"one long run", Bytes(1'572'864, 'a'), 9},
      {"runs of 4 grow a fifth", Runs(500'000, 4), 1},
      {"runs of 255", Runs(500'000, 255), 1},
      {"runs of 256", Runs(500'000, 256), 1},
      {"runs of 3", Runs(400'000, 3), 1},
      // A run that is open when the block fills: it begins the next block.
      {"run across the limit", Concat({Random(kLimit1 - 2, 2), Bytes(600, 'r'), Random(50, 3)}),
       1},
      {"run of 255 ends the block", Concat({Random(kLimit1 - 5, 4), Bytes(255, 'q'),
                                            Bytes(40, 'q'), Random(10, 5)}),
       1},
  };
  // Around the limit: the block that fills on the last byte holds it, one byte later there is a
  // second block of one byte.
  for (const int64_t delta : {-1, 0, 1, 2}) {
    inputs.push_back({"random, limit " + std::to_string(delta),
                      Random(static_cast<size_t>(int64_t{kLimit1} + delta), 6), 1});
    inputs.push_back({"random, twice the limit " + std::to_string(delta),
                      Random(static_cast<size_t>(2 * int64_t{kLimit1} + delta), 7), 1});
  }
  return inputs;
}

TEST(Bzip2Blocks, TheStreamIsTheLibrarysOneShotStream) {
  InTurn inTurn;
  AtOnce atOnce;
  int split = 0;
  for (const Input& input : Inputs()) {
    SCOPED_TRACE(input.name);
    const auto size = static_cast<int32_t>(input.data.size());
    if (BZBlockStarts(input.data.data(), size, input.blockSize100k).size() > 1) ++split;
    const Bytes expected = OneShot(input.data, input.blockSize100k);
    EXPECT_EQ(ByBlocks(input.data, input.blockSize100k, inTurn), expected);
    EXPECT_EQ(ByBlocks(input.data, input.blockSize100k, atOnce), expected);
  }
  EXPECT_GE(split, 10);  // the table is made to cut most inputs
}

TEST(Bzip2Blocks, BlockStartsFollowTheRunLengthStage) {
  // Single bytes go into the block as the next byte arrives: the 99,982nd byte fills it and,
  // with more to come, begins the next block as a run still open.
  const Bytes singles = Runs(kLimit1 + 2, 1);
  EXPECT_EQ(BZBlockStarts(singles.data(), kLimit1 + 1, 1), (std::vector<int32_t>{0}));
  EXPECT_EQ(BZBlockStarts(singles.data(), kLimit1 + 2, 1),
            (std::vector<int32_t>{0, static_cast<int32_t>(kLimit1)}));
  // Runs of 4 take 5 bytes each: the block fills after 19,997 runs (99,985 bytes), at the
  // first byte of the next run.
  const Bytes fours = Runs(200'000, 4);
  EXPECT_EQ(BZBlockStarts(fours.data(), 200'000, 1),
            (std::vector<int32_t>{0, 19'997 * 4, 2 * 19'997 * 4}));
  // Fewer bytes than a block holds may still fill one when they are runs of 4: the scan must
  // not stop at the third block for the 80,012 bytes that remain.
  const Bytes moreFours = Runs(240'000, 4);
  EXPECT_EQ(BZBlockStarts(moreFours.data(), 3 * 19'997 * 4 + 24, 1),
            (std::vector<int32_t>{0, 19'997 * 4, 2 * 19'997 * 4, 3 * 19'997 * 4}));
}

struct DecodeResult {
  int64_t size = 0;
  Bytes plain;
  std::string error;
  bool operator==(const DecodeResult&) const = default;
};

template <typename Decode>
DecodeResult Run(const Decode& decode, int64_t room) {
  DecodeResult r;
  r.plain.assign(static_cast<size_t>(room), 0);
  try {
    r.size = decode(r.plain.data());
  } catch (const Exception& e) {
    r.error = e.what();
  }
  r.plain.resize(static_cast<size_t>(std::clamp<int64_t>(r.size, 0, room)));
  return r;
}

DecodeResult DecodeOneShot(const Bytes& stream, int64_t room) {
  CodecMemory memory;
  return Run(
      [&](uint8_t* out) {
        return BZDecompressInto(stream.data(), static_cast<int32_t>(stream.size()), out, room,
                                memory);
      },
      room);
}

DecodeResult DecodeByBlocks(const Bytes& stream, int64_t room, PieceRunner& runner) {
  CodecMemory memory;
  BZBlockAreas areas;
  return Run(
      [&](uint8_t* out) {
        return BZDecompressBlocksInto(stream.data(), static_cast<int32_t>(stream.size()), out,
                                      room, memory, runner, areas);
      },
      room);
}

TEST(Bzip2Blocks, DecodingGivesTheOneShotResult) {
  AtOnce atOnce;
  for (const Input& input : Inputs()) {
    SCOPED_TRACE(input.name);
    const Bytes stream = OneShot(input.data, input.blockSize100k);
    const auto size = static_cast<int64_t>(input.data.size());
    for (const int64_t room : {size + 1, size}) {
      const DecodeResult expected = DecodeOneShot(stream, room);
      EXPECT_EQ(DecodeByBlocks(stream, room, atOnce), expected);
      if (room > size) {
        EXPECT_EQ(expected.plain, input.data);
      }
    }
  }
}

// Damage anywhere (a block, a block's CRC, the combined CRC, a block magic, the length) fails
// as in one go, or decodes as in one go: the cut is only taken where it changes nothing.
TEST(Bzip2Blocks, DamagedStreamsFailAsInOneGo) {
  const Bytes plain = Concat({Text(150'000), Random(60'000, 11), Text(100'000)});
  const Bytes stream = OneShot(plain, 1);
  ASSERT_GE(BZBlockStarts(plain.data(), static_cast<int32_t>(plain.size()), 1).size(), 3u);
  // The bit offsets of the second block's magic and of the trailer.
  int64_t secondMagic = -1;
  for (int64_t bit = 40; bit + 48 <= 8 * static_cast<int64_t>(stream.size()); ++bit) {
    uint64_t v = 0;
    for (int i = 0; i < 48; ++i) {
      v = (v << 1) | ((stream[static_cast<size_t>((bit + i) / 8)] >> (7 - (bit + i) % 8)) & 1);
    }
    if (v == 0x314159265359) {
      secondMagic = bit;
      break;
    }
  }
  ASSERT_GT(secondMagic, 0);
  const auto flip = [&](int64_t bit) {
    Bytes damaged = stream;
    damaged[static_cast<size_t>(bit / 8)] ^= static_cast<uint8_t>(0x80 >> (bit % 8));
    return damaged;
  };
  const int64_t bits = 8 * static_cast<int64_t>(stream.size());
  struct Case {
    const char* name;
    Bytes stream;
  };
  const std::vector<Case> cases = {
      {"first block's data", flip(secondMagic / 2)},
      {"second block's magic", flip(secondMagic + 3)},
      {"second block's CRC", flip(secondMagic + 60)},
      {"second block's data", flip(secondMagic + 5000)},
      {"last block's data", flip(bits - 2000)},
      {"combined CRC", flip(bits - 20)},
      {"end magic", flip(bits - 60)},
      {"cut short", Bytes(stream.begin(), stream.end() - 3)},
      {"a byte more", Concat({stream, Bytes{0}})},
      {"header digit", [&] {
         Bytes d = stream;
         d[3] = '0';
         return d;
       }()},
  };
  InTurn inTurn;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t room = static_cast<int64_t>(plain.size()) + 1;
    EXPECT_EQ(DecodeByBlocks(c.stream, room, inTurn), DecodeOneShot(c.stream, room));
  }
}

}  // namespace
}  // namespace vm
