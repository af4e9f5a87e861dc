#include <gtest/gtest.h>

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

std::vector<uint8_t> Bytes(const CodecOutput& o) {
  return std::vector<uint8_t>(o.data.get(), o.data.get() + o.size);
}

using Compress = CodecOutput (*)(const void*, int32_t, int);
using Decompress = CodecOutput (*)(const void*, int32_t, int32_t, int64_t);
using Bound = int64_t (*)(int32_t);
using CompressInto = int64_t (*)(const void*, int32_t, int, uint8_t*, CodecMemory&);
using DecompressInto = int64_t (*)(const void*, int32_t, uint8_t*, int64_t, CodecMemory&);

struct CodecCase {
  const char* name;
  Compress compress;
  Decompress decompress;
  int parameter;
  std::vector<uint8_t> prefix;
  Bound bound;
  CompressInto compressInto;
  DecompressInto decompressInto;
};

class CodecTest : public ::testing::TestWithParam<CodecCase> {};

TEST_P(CodecTest, StreamPrefixAndRoundTrips) {
  const CodecCase& c = GetParam();
  for (const auto& input : {TextSample(200'000), RandomSample(70'000), TextSample(1)}) {
    const CodecOutput packed =
        c.compress(input.data(), static_cast<int32_t>(input.size()), c.parameter);
    ASSERT_GE(packed.size, static_cast<int32_t>(c.prefix.size()));
    EXPECT_EQ(0, std::memcmp(packed.data.get(), c.prefix.data(), c.prefix.size()));
    // Expected length exact, unknown, and far too small: the output always grows to fit.
    for (int32_t expected : {static_cast<int32_t>(input.size()), 0, 1}) {
      const CodecOutput plain =
          c.decompress(packed.data.get(), packed.size, expected, kMaxDecodedSize);
      EXPECT_EQ(Bytes(plain), input) << c.name << " expected=" << expected;
    }
  }
}

TEST_P(CodecTest, IncompressibleInputGrowsOutputToExactLength) {
  const CodecCase& c = GetParam();
  const auto input = RandomSample(300'000);
  const CodecOutput packed =
      c.compress(input.data(), static_cast<int32_t>(input.size()), c.parameter);
  EXPECT_GT(packed.size, 0);
  EXPECT_EQ(Bytes(c.decompress(packed.data.get(), packed.size, 0, kMaxDecodedSize)), input);
}

TEST_P(CodecTest, TruncatedAndGarbageStreamsRaise) {
  const CodecCase& c = GetParam();
  const auto input = TextSample(50'000);
  const CodecOutput packed =
      c.compress(input.data(), static_cast<int32_t>(input.size()), c.parameter);
  for (int32_t cut : {packed.size - 1, packed.size / 2, 3, 0}) {
    EXPECT_THROW(c.decompress(packed.data.get(), cut, 0, kMaxDecodedSize), Exception)
        << c.name << " cut=" << cut;
  }
  const auto garbage = RandomSample(1000);
  EXPECT_THROW(c.decompress(garbage.data(), 1000, 0, kMaxDecodedSize), Exception);
}

TEST_P(CodecTest, OutputPastTheLimitFailsWhateverTheExpectedLength) {
  const CodecCase& c = GetParam();
  const auto input = TextSample(200'000);
  const CodecOutput packed = c.compress(input.data(), 200'000, c.parameter);
  for (int32_t expected : {0, 100, 200'000}) {
    EXPECT_EQ(c.decompress(packed.data.get(), packed.size, expected, 200'000).size, 200'000);
    EXPECT_THROW(c.decompress(packed.data.get(), packed.size, expected, 199'999), Exception)
        << c.name << " expected=" << expected;
  }
}

// One memory pool for every stream, as a worker keeps it: the streams written into a given area
// are the buffer functions' streams, they decode into an area that holds them, an area too small
// for the plain data (or filled exactly) sends the caller to the buffer functions, and damage
// raises as there.
TEST_P(CodecTest, StreamsIntoGivenAreasMatchTheBufferFunctions) {
  const CodecCase& c = GetParam();
  CodecMemory memory;
  for (const auto& input : {TextSample(300'000), RandomSample(70'000), TextSample(1),
                            TextSample(300'000)}) {
    const int32_t size = static_cast<int32_t>(input.size());
    const CodecOutput expected = c.compress(input.data(), size, c.parameter);
    std::vector<uint8_t> packed(static_cast<size_t>(c.bound(size)));
    const int64_t packedSize =
        c.compressInto(input.data(), size, c.parameter, packed.data(), memory);
    packed.resize(static_cast<size_t>(packedSize));
    ASSERT_EQ(packed, Bytes(expected)) << c.name;

    const int32_t n = static_cast<int32_t>(packedSize);
    std::vector<uint8_t> plain(input.size() + 1);
    ASSERT_EQ(c.decompressInto(packed.data(), n, plain.data(), size + 1, memory), size);
    plain.resize(input.size());
    EXPECT_EQ(plain, input) << c.name;
    EXPECT_EQ(c.decompressInto(packed.data(), n, plain.data(), size, memory), -1) << c.name;
    EXPECT_THROW(c.decompressInto(packed.data(), n / 2, plain.data(), size + 1, memory),
                 Exception)
        << c.name;
  }
}

CodecCase Zlib(const char* name, int level, uint8_t second) {
  const Decompress decompress = [](const void* in, int32_t n, int32_t expected, int64_t limit) {
    return ZDecompressBuffer(in, n, expected, limit);
  };
  return {name, ZCompressBuffer, decompress, level, {0x78, second},
          ZCompressBound, ZCompressInto, ZDecompressInto};
}

CodecCase Bzip2(const char* name, int blockSize100k) {
  const Decompress decompress = [](const void* in, int32_t n, int32_t expected, int64_t limit) {
    return BZDecompressBuffer(in, n, expected, limit);
  };
  return {name, BZCompressBuffer, decompress, blockSize100k,
          {'B', 'Z', 'h', static_cast<uint8_t>('0' + blockSize100k)},
          BZCompressBound, BZCompressInto, BZDecompressInto};
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, CodecTest,
    ::testing::Values(Zlib("zlib1", 1, 0x01), Zlib("zlib5", 5, 0x5E), Zlib("zlib9", 9, 0xDA),
                      Bzip2("bzip2", 2), Bzip2("bzip6", 6), Bzip2("bzip9", 9)),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZlibCodec, TruncatedStreamRaisesDecompressionErrorWithMessage) {
  const auto input = TextSample(10'000);
  const CodecOutput packed = ZCompressBuffer(input.data(), 10'000, 9);
  try {
    ZDecompressBuffer(packed.data.get(), packed.size - 4, 0);
    FAIL() << "no exception";
  } catch (const EDecompressionError& e) {
    EXPECT_STREQ(e.what(), "error");
  }
}

TEST(ZlibCodec, PresetDictionaryStreamFailsInsteadOfLooping) {
  // A zlib header with FDICT set (78 BB) and a dictionary id, then arbitrary data.
  const uint8_t stream[] = {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x4B, 0x04, 0x00};
  EXPECT_THROW(ZDecompressBuffer(stream, sizeof(stream), 0), EDecompressionError);
}

TEST(Bzip2Codec, FlippedBitRaisesDataError) {
  const auto input = TextSample(100'000);
  const CodecOutput packed = BZCompressBuffer(input.data(), 100'000, 9);
  auto damaged = Bytes(packed);
  damaged[damaged.size() / 2] ^= 0x10;
  try {
    BZDecompressBuffer(damaged.data(), static_cast<int32_t>(damaged.size()), 0);
    FAIL() << "no exception";
  } catch (const EBZDecompressionError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("error -", 0), 0u) << e.what();
  }
}

TEST(Bzip2Codec, StreamCutBeforeEndMarkerRaises) {
  const auto input = TextSample(10'000);
  const CodecOutput packed = BZCompressBuffer(input.data(), 10'000, 2);
  // Dropping only the trailing end-of-stream marker and CRC keeps every block intact.
  EXPECT_THROW(BZDecompressBuffer(packed.data.get(), packed.size - 6, 0), EBZDecompressionError);
}

}  // namespace
}  // namespace vm
