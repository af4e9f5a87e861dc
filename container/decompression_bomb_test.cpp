// A container of 1,578 bytes whose single bzip2 block declares 100 plain bytes but decodes to
// 2,000,000,000 zero bytes. The stream is assembled from the bits of two small compressed
// blocks, so building it costs a fraction of a second instead of compressing two gigabytes.
#include <bzlib.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/exception.h"
#include "codecs/codec_buffer.h"
#include "container/container.h"
#include "container/format.h"
#include "container/test_support.h"

namespace vm {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t kBlockMagic = 0x314159265359;
constexpr uint64_t kEndMagic = 0x177245385090;
constexpr int64_t kBombPlainSize = 2'000'000'000;

// A bzip2 stream (block size 9) of `count` zero bytes, compressed from a small buffer.
Bytes BzipZeros(int64_t count) {
  static const Bytes zeros(1 << 20);
  Bytes out(1 << 20);
  bz_stream bs{};
  EXPECT_EQ(BZ2_bzCompressInit(&bs, 9, 0, 0), BZ_OK);
  size_t produced = 0;
  int rc = BZ_RUN_OK;
  do {
    const int64_t now = std::min<int64_t>(count, static_cast<int64_t>(zeros.size()));
    count -= now;
    bs.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(zeros.data()));
    bs.avail_in = static_cast<unsigned>(now);
    do {
      if (out.size() - produced < 4096) out.resize(out.size() * 2);
      bs.next_out = reinterpret_cast<char*>(out.data() + produced);
      bs.avail_out = static_cast<unsigned>(out.size() - produced);
      rc = BZ2_bzCompress(&bs, count > 0 ? BZ_RUN : BZ_FINISH);
      produced = out.size() - bs.avail_out;
    } while (count == 0 ? rc != BZ_STREAM_END : bs.avail_in > 0);
  } while (count > 0);
  BZ2_bzCompressEnd(&bs);
  out.resize(produced);
  return out;
}

uint64_t BitsAt(const Bytes& b, size_t bit, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i, ++bit) v = (v << 1) | ((b[bit / 8] >> (7 - bit % 8)) & 1);
  return v;
}

// Bits written most significant first, as bzip2 writes them.
struct BitWriter {
  Bytes bytes;
  size_t bits = 0;
  void Put(uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i, ++bits) {
      if (bits % 8 == 0) bytes.push_back(0);
      if ((v >> i) & 1) bytes.back() |= static_cast<uint8_t>(0x80 >> (bits % 8));
    }
  }
  void PutRange(const Bytes& from, size_t begin, size_t end) {
    for (size_t at = begin; at < end; at += 32) {
      const int n = static_cast<int>(std::min<size_t>(32, end - at));
      Put(BitsAt(from, at, n), n);
    }
  }
};

// One block of a stream: its bits without the end marker, and its CRC.
struct Block {
  size_t begin, end;
  uint32_t crc;
};

// The first block of a stream (it starts after the 32-bit "BZh9" header).
Block FirstBlock(const Bytes& stream) {
  const size_t begin = 32;
  EXPECT_EQ(BitsAt(stream, begin, 48), kBlockMagic);
  size_t end = begin + 48;
  while (end + 48 <= stream.size() * 8 && BitsAt(stream, end, 48) != kBlockMagic &&
         BitsAt(stream, end, 48) != kEndMagic) {
    ++end;
  }
  return {begin, end, static_cast<uint32_t>(BitsAt(stream, begin + 48, 32))};
}

Bytes StreamOf(const std::vector<std::pair<const Bytes*, Block>>& blocks) {
  BitWriter w;
  w.Put(0x425A6839, 32);  // "BZh9"
  uint32_t combined = 0;
  for (const auto& [stream, block] : blocks) {
    w.PutRange(*stream, block.begin, block.end);
    combined = ((combined << 1) | (combined >> 31)) ^ block.crc;
  }
  w.Put(kEndMagic, 48);
  w.Put(combined, 32);
  return w.bytes;
}

// The plain length of a stream, decoded through a small buffer.
int64_t DecodedLength(const Bytes& stream) {
  Bytes out(1 << 20);
  bz_stream bs{};
  EXPECT_EQ(BZ2_bzDecompressInit(&bs, 0, 0), BZ_OK);
  bs.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(stream.data()));
  bs.avail_in = static_cast<unsigned>(stream.size());
  int rc;
  do {
    bs.next_out = reinterpret_cast<char*>(out.data());
    bs.avail_out = static_cast<unsigned>(out.size());
    rc = BZ2_bzDecompress(&bs);
  } while (rc == BZ_OK);
  EXPECT_EQ(rc, BZ_STREAM_END);
  const int64_t total = (static_cast<int64_t>(bs.total_out_hi32) << 32) | bs.total_out_lo32;
  BZ2_bzDecompressEnd(&bs);
  return total;
}

Bytes BombStream() {
  // A full block of zeros holds about 46 MB; 50 MB make one full block and a partial one.
  const Bytes twoBlocks = BzipZeros(50'000'000);
  const Block full = FirstBlock(twoBlocks);
  const int64_t perBlock = DecodedLength(StreamOf({{&twoBlocks, full}}));
  const int64_t fullBlocks = kBombPlainSize / perBlock;
  const Bytes rest = BzipZeros(kBombPlainSize - fullBlocks * perBlock);
  // Spliced streams decode like compressed ones (checked on the one-block stream above); the
  // whole bomb is not decoded here, which would take seconds.
  EXPECT_EQ(fullBlocks * perBlock + DecodedLength(StreamOf({{&rest, FirstBlock(rest)}})),
            kBombPlainSize);
  std::vector<std::pair<const Bytes*, Block>> blocks(static_cast<size_t>(fullBlocks),
                                                     {&twoBlocks, full});
  blocks.push_back({&rest, FirstBlock(rest)});
  return StreamOf(blocks);
}

Bytes BombContainer() {
  const Bytes stream = BombStream();
  Bytes file(format::kFileHeaderSize + format::kBlockHeaderSize);
  std::memcpy(file.data(), format::kFileMagic, 4);
  format::PutU32(&file[format::kFileVersionOffset], format::kVersionBits);
  file[format::kFileLevelOffset] = 9;
  uint8_t* block = &file[format::kFileHeaderSize];
  std::memcpy(block, format::kBlockMagic, 4);
  format::PutI32(block + format::kBlockDataSizeOffset, static_cast<int32_t>(stream.size()));
  format::PutI32(block + format::kBlockPlainSizeOffset, 100);
  block[format::kBlockLevelOffset] = 9;
  file.insert(file.end(), stream.begin(), stream.end());
  return file;
}

// The resident-set peak of this process in KiB; ResetPeak starts a new one.
int64_t PeakKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  }
  return -1;
}
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

TEST(DecompressionBomb, FailsAsDecompressionErrorWithinAFewChunksOfMemory) {
  const Bytes bomb = BombContainer();
  EXPECT_EQ(bomb.size(), 1'578u);

  const testing_support::TempDir dir;
  testing_support::WriteAll(dir / "bomb.vma", bomb);
  // Freed memory of the building goes back to the system, so the decode's own pages count.
  malloc_trim(0);
  const bool peakKnown = ResetPeak() && PeakKiB() > 0;
  const int64_t before = PeakKiB();
  try {
    ECLDecompressAndDecryptHugeFile(dir / "bomb.vma", dir / "bomb", "", nullptr);
    ADD_FAILURE() << "the bomb decoded";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Decompression error.");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "bomb"));
  if (!peakKnown) GTEST_SKIP() << "this system cannot report the peak of the resident set";
  const int64_t grownKiB = PeakKiB() - before;
  std::printf("peak memory of the bomb decode: %lld KiB above the start\n",
              static_cast<long long>(grownKiB));
  // Work buffer, the library's block state (3.6 MB) and one bounded output area: a few chunks
  // (the sanitizers' own bookkeeping included), where an unbounded decode takes 1.9 GB.
  EXPECT_LE(grownKiB, 8 * kMaxDecodedSize / 1024);
}

}  // namespace
}  // namespace vm
