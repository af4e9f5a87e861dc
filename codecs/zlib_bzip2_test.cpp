#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "codecs/bzip2_codec.h"
#include "codecs/zlib_codec.h"

namespace vm {
namespace {

std::vector<uint8_t> TextSample(size_t size) {
  static const char* kWords[] = {"lorem ", "ipsum ", "dolor ", "sit ", "amet, ", "vault ", "\n"};
  std::mt19937 gen(7);
  std::vector<uint8_t> out;
  while (out.size() < size) {
    const char* w = kWords[gen() % 7];
    out.insert(out.end(), w, w + std::strlen(w));
  }
  out.resize(size);
  return out;
}

std::vector<uint8_t> RandomSample(size_t size) {
  std::mt19937 gen(11);
  std::vector<uint8_t> out(size);
  for (auto& b : out) b = static_cast<uint8_t>(gen());
  return out;
}

using Bound = int64_t (*)(int32_t);
using CompressInto = int64_t (*)(const void*, int32_t, int, uint8_t*, CodecMemory&);
using DecompressInto = int64_t (*)(const void*, int32_t, uint8_t*, int64_t, CodecMemory&);

struct CodecCase {
  const char* name;
  int parameter;
  std::vector<uint8_t> prefix;
  Bound bound;
  CompressInto compressInto;
  DecompressInto decompressInto;

  std::vector<uint8_t> Compress(const std::vector<uint8_t>& input, CodecMemory& memory) const {
    const int32_t size = static_cast<int32_t>(input.size());
    std::vector<uint8_t> packed(static_cast<size_t>(bound(size)));
    const int64_t n = compressInto(input.data(), size, parameter, packed.data(), memory);
    EXPECT_GT(n, 0) << name;
    packed.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
    return packed;
  }
  // The plain data, or the -1 of a stream that holds `room` bytes or more.
  int64_t Decompress(const std::vector<uint8_t>& packed, int32_t length, int64_t room,
                     CodecMemory& memory, std::vector<uint8_t>* plain) const {
    plain->assign(static_cast<size_t>(room), 0);
    const int64_t n = decompressInto(packed.data(), length, plain->data(), room, memory);
    plain->resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
    return n;
  }
};

class CodecTest : public ::testing::TestWithParam<CodecCase> {};

// One memory pool for every stream, as a worker keeps it: each stream carries the parameter's
// prefix and decodes into an area with room for it; an area it fills exactly tells so.
TEST_P(CodecTest, StreamPrefixAndRoundTrips) {
  const CodecCase& c = GetParam();
  CodecMemory memory;
  for (const auto& input : {TextSample(300'000), RandomSample(300'000), TextSample(1),
                            TextSample(200'000)}) {
    const auto packed = c.Compress(input, memory);
    ASSERT_GE(packed.size(), c.prefix.size());
    EXPECT_EQ(0, std::memcmp(packed.data(), c.prefix.data(), c.prefix.size()));
    const int32_t n = static_cast<int32_t>(packed.size());
    const int64_t size = static_cast<int64_t>(input.size());
    std::vector<uint8_t> plain;
    ASSERT_EQ(c.Decompress(packed, n, size + 1, memory, &plain), size) << c.name;
    EXPECT_EQ(plain, input) << c.name;
    EXPECT_EQ(c.Decompress(packed, n, size, memory, &plain), -1) << c.name;
    EXPECT_EQ(c.Decompress(packed, n, size / 2, memory, &plain), -1) << c.name;
  }
}

TEST_P(CodecTest, TruncatedAndGarbageStreamsRaise) {
  const CodecCase& c = GetParam();
  CodecMemory memory;
  const auto input = TextSample(50'000);
  const auto packed = c.Compress(input, memory);
  const int32_t size = static_cast<int32_t>(packed.size());
  std::vector<uint8_t> plain;
  for (int32_t cut : {size - 1, size / 2, 3, 0}) {
    EXPECT_THROW(c.Decompress(packed, cut, 60'000, memory, &plain), Exception)
        << c.name << " cut=" << cut;
  }
  const auto garbage = RandomSample(1000);
  EXPECT_THROW(c.Decompress(garbage, 1000, 60'000, memory, &plain), Exception);
}

CodecCase Zlib(const char* name, int level, uint8_t second) {
  return {name, level, {0x78, second}, ZCompressBound, ZCompressInto, ZDecompressInto};
}

CodecCase Bzip2(const char* name, int blockSize100k) {
  const DecompressInto decompress = [](const void* in, int32_t n, uint8_t* out, int64_t room,
                                       CodecMemory& memory) {
    return BZDecompressInto(in, n, out, room, memory);
  };
  return {name, blockSize100k, {'B', 'Z', 'h', static_cast<uint8_t>('0' + blockSize100k)},
          BZCompressBound, BZCompressInto, decompress};
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, CodecTest,
    ::testing::Values(Zlib("zlib1", 1, 0x01), Zlib("zlib5", 5, 0x5E), Zlib("zlib9", 9, 0xDA),
                      Bzip2("bzip2", 2), Bzip2("bzip6", 6), Bzip2("bzip9", 9)),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZlibCodec, TruncatedStreamRaisesDecompressionErrorWithMessage) {
  CodecMemory memory;
  const CodecCase zlib = Zlib("zlib9", 9, 0xDA);
  const auto packed = zlib.Compress(TextSample(10'000), memory);
  std::vector<uint8_t> plain;
  try {
    zlib.Decompress(packed, static_cast<int32_t>(packed.size()) - 4, 20'000, memory, &plain);
    FAIL() << "no exception";
  } catch (const EDecompressionError& e) {
    EXPECT_STREQ(e.what(), "error");
  }
}

TEST(ZlibCodec, PresetDictionaryStreamFailsInsteadOfLooping) {
  // A zlib header with FDICT set (78 BB) and a dictionary id, then arbitrary data.
  const std::vector<uint8_t> stream = {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x4B, 0x04, 0x00};
  CodecMemory memory;
  std::vector<uint8_t> plain;
  EXPECT_THROW(Zlib("zlib", 9, 0).Decompress(stream, 9, 1000, memory, &plain),
               EDecompressionError);
}

TEST(Bzip2Codec, FlippedBitRaisesDataError) {
  CodecMemory memory;
  const CodecCase bzip2 = Bzip2("bzip9", 9);
  auto damaged = bzip2.Compress(TextSample(100'000), memory);
  damaged[damaged.size() / 2] ^= 0x10;
  std::vector<uint8_t> plain;
  try {
    bzip2.Decompress(damaged, static_cast<int32_t>(damaged.size()), 200'000, memory, &plain);
    FAIL() << "no exception";
  } catch (const EBZDecompressionError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("error -", 0), 0u) << e.what();
  }
}

TEST(Bzip2Codec, StreamCutBeforeEndMarkerRaises) {
  CodecMemory memory;
  const CodecCase bzip2 = Bzip2("bzip2", 2);
  const auto packed = bzip2.Compress(TextSample(10'000), memory);
  std::vector<uint8_t> plain;
  // Dropping only the trailing end-of-stream marker and CRC keeps every block intact.
  EXPECT_THROW(bzip2.Decompress(packed, static_cast<int32_t>(packed.size()) - 6, 20'000, memory,
                                &plain),
               EBZDecompressionError);
}

}  // namespace
}  // namespace vm
