#include "codecs/ppm.h"

#include <gtest/gtest.h>

#include <thread>

#include "codecs/ppm_test_data.h"

namespace vm {
namespace {

using namespace ppm_test;

// Streams of another implementation of the same model; ours must match them byte for byte.
struct ReferenceCase {
  const char* input;  // null: the empty input
  int order;
  int mib;
  const char* stream;
  int restarts;
};

const ReferenceCase kReferenceCases[] = {
    {"text_48k.bin", 2, 10, "text_48k.o2.m10.ppm", 0},
    {"text_48k.bin", 5, 25, "text_48k.o5.m25.ppm", 0},
    {"text_48k.bin", 13, 100, "text_48k.o13.m100.ppm", 0},
    {"text_48k.bin", 13, 1, "text_48k.o13.m1.ppm", 1},
    {"random_64k.bin", 13, 1, "random_64k.o13.m1.ppm", 2},
    {nullptr, 5, 25, "empty.o5.m25.ppm", 0},
};

TEST(PPMReference, CompressorReproducesEveryStreamAndDecoderReadsIt) {
  for (const ReferenceCase& c : kReferenceCases) {
    SCOPED_TRACE(c.stream);
    const Bytes input = c.input ? ReadTestFile(c.input) : Bytes{};
    const Bytes reference = ReadTestFile(c.stream);
    ASSERT_FALSE(reference.empty());
    ASSERT_TRUE(c.input == nullptr || !input.empty());

    ppm::StreamStats stats;
    const Bytes ours = Compress(input, c.order, c.mib, &stats);
    ASSERT_EQ(ours.size(), reference.size());
    size_t firstDifference = 0;
    while (firstDifference < ours.size() && ours[firstDifference] == reference[firstDifference]) {
      ++firstDifference;
    }
    EXPECT_EQ(firstDifference, reference.size()) << "streams differ from this byte on";
    EXPECT_EQ(stats.modelRestarts, c.restarts);

    ppm::StreamStats decodeStats;
    EXPECT_EQ(Decompress(reference, input.size() + 16, &decodeStats), input);
    EXPECT_EQ(decodeStats.modelRestarts, c.restarts);
  }
}

// One workspace for every call, its memory left full of an earlier model on purpose: each call
// must still start from a fresh model and give the reference streams.
TEST(PPMReference, ReusedModelMemoryStillGivesEveryReferenceStream) {
  PPMWorkspace workspace;
  const Bytes dirt = Varied(1'500'000, 11);
  ASSERT_FALSE(Compress(dirt, 13, 100, nullptr, &workspace).empty());
  for (const ReferenceCase& c : kReferenceCases) {
    SCOPED_TRACE(c.stream);
    const Bytes input = c.input ? ReadTestFile(c.input) : Bytes{};
    const Bytes reference = ReadTestFile(c.stream);
    EXPECT_EQ(Compress(input, c.order, c.mib, nullptr, &workspace), reference);
    EXPECT_EQ(Decompress(reference, input.size() + 16, nullptr, &workspace), input);
    // A model that filled its memory leaves the most behind for the next case.
    ASSERT_FALSE(Compress(dirt, 13, 1, nullptr, &workspace).empty());
  }
}

// The three parameter sets of compression levels 6, 3 and 4.
struct LevelCase {
  int order;
  int mib;
  uint8_t header[4];
};

const LevelCase kLevels[] = {
    {2, 10, {0x91, 0x60, 0x00, 0x00}},
    {5, 25, {0x84, 0x61, 0x00, 0x00}},
    {13, 100, {0x3C, 0x66, 0x00, 0x00}},
};

TEST(PPMLevels, HeaderAndRoundTripsOnEveryKindOfData) {
  struct Input {
    const char* name;
    Bytes data;
  };
  const Input inputs[] = {
      {"text", Text(300'000)},
      {"records", Records(200'000)},
      {"random", Random(100'000)},
      {"one repeated byte", Bytes(524'288, 'x')},
      {"alternating pair",
       [] {
         Bytes b(100'000);
         for (size_t i = 0; i < b.size(); ++i) b[i] = i % 2 ? 0x00 : 0xFF;
         return b;
       }()},
      {"single byte", Bytes{0x42}},
      {"every byte value",
       [] {
         Bytes b;
         for (int round = 0; round < 8; ++round) {
           for (int v = 0; v < 256; ++v) b.push_back(static_cast<uint8_t>(round % 2 ? 255 - v : v));
         }
         return b;
       }()},
  };
  for (const LevelCase& level : kLevels) {
    for (const Input& input : inputs) {
      SCOPED_TRACE(testing::Message() << "order " << level.order << ", " << input.name);
      const Bytes stream = Compress(input.data, level.order, level.mib);
      ASSERT_GE(stream.size(), 8u);
      EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 4), Bytes(level.header, level.header + 4));
      EXPECT_LE(stream.size(), StreamRoom(input.data.size()));
      EXPECT_EQ(Decompress(stream, input.data.size()), input.data);
    }
  }
}

TEST(PPMLevels, CompressionFollowsTheData) {
  for (const LevelCase& level : kLevels) {
    SCOPED_TRACE(level.order);
    // A run of one byte costs almost nothing, text well under half, noise a little over itself.
    EXPECT_LT(Compress(Bytes(524'288, 0), level.order, level.mib).size(), 524'288u / 100);
    EXPECT_LT(Compress(Text(300'000), level.order, level.mib).size(), 300'000u * 2 / 5);
    EXPECT_GT(Compress(Random(100'000), level.order, level.mib).size(), 100'000u);
  }
}

TEST(PPMLevels, EmptyInputGivesAShortStreamOfNothing) {
  for (const LevelCase& level : kLevels) {
    const Bytes stream = Compress({}, level.order, level.mib);
    // Header, the escapes of the end (a byte or two) and four flush bytes.
    EXPECT_GE(stream.size(), 8u);
    EXPECT_LE(stream.size(), 12u);
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 4), Bytes(level.header, level.header + 4));
    EXPECT_EQ(PPMDecompressBlock(stream.data(), static_cast<int32_t>(stream.size()), nullptr, 0),
              0);
  }
}

TEST(PPMModelMemory, TooSmallAHeapRestartsTheModelAndStillDecodes) {
  const Bytes input = Varied(3'500'000);
  ppm::StreamStats encodeStats;
  const Bytes stream = Compress(input, 13, 1, &encodeStats);
  ASSERT_FALSE(stream.empty());
  EXPECT_GE(encodeStats.modelRestarts, 3);

  ppm::StreamStats decodeStats;
  EXPECT_EQ(Decompress(stream, input.size(), &decodeStats), input);
  EXPECT_EQ(decodeStats.modelRestarts, encodeStats.modelRestarts);
}

TEST(PPMDeterminism, SameBytesOnEveryCallAndOnParallelThreads) {
  const Bytes inputs[] = {Text(400'000, 8), Varied(600'000, 9)};
  const LevelCase& level = kLevels[1];
  Bytes expected[2];
  for (int i = 0; i < 2; ++i) expected[i] = Compress(inputs[i], level.order, level.mib);
  EXPECT_EQ(Compress(inputs[0], level.order, level.mib), expected[0]);

  // Two models at once: nothing may be shared between calls.
  Bytes parallel[4];
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      if (t < 2) {
        parallel[t] = Compress(inputs[t], level.order, level.mib);
      } else {
        parallel[t] = Decompress(expected[t - 2], inputs[t - 2].size());
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(parallel[0], expected[0]);
  EXPECT_EQ(parallel[1], expected[1]);
  EXPECT_EQ(parallel[2], inputs[0]);
  EXPECT_EQ(parallel[3], inputs[1]);
}

TEST(PPMParameters, CompressorRefusesWhatTheModelCannotCode) {
  const Bytes input = Text(1000);
  Bytes out(StreamRoom(input.size()));
  const struct {
    int order;
    int mib;
  } refused[] = {{1, 10}, {0, 10}, {17, 10}, {-3, 10}, {2, 0}, {2, 257}, {5, -1}};
  for (const auto& p : refused) {
    EXPECT_EQ(PPMCompressBlock(input.data(), 1000, out.data(), static_cast<int32_t>(out.size()),
                               p.order, p.mib),
              0)
        << p.order << " " << p.mib;
  }
  // The extremes that are allowed.
  for (const auto& p : {std::pair{2, 1}, std::pair{16, 256}}) {
    const Bytes stream = Compress(input, p.first, p.second);
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(Decompress(stream, input.size()), input);
  }
}

TEST(PPMParameters, DecompressorRefusesHeadersItCannotUse) {
  Bytes stream = Compress(Text(5000), 5, 25);
  Bytes out(5000);
  auto decode = [&](const Bytes& s, int32_t length) {
    return PPMDecompressBlock(s.data(), length, out.data(), static_cast<int32_t>(out.size()));
  };
  ASSERT_EQ(decode(stream, static_cast<int32_t>(stream.size())), 5000);

  const struct {
    const char* what;
    uint32_t header;
  } bad[] = {
      {"variant 5", 0x5184}, {"variant 7", 0x7184},      {"high bits set", 0x10006184},
      {"order 1", 0x6180},   {"order 1, 1 MiB", 0x6000},
  };
  for (const auto& b : bad) {
    Bytes damaged = stream;
    for (int i = 0; i < 4; ++i) damaged[i] = static_cast<uint8_t>(b.header >> (8 * i));
    EXPECT_EQ(decode(damaged, static_cast<int32_t>(damaged.size())), 0) << b.what;
  }
  for (int32_t length = 0; length < 4; ++length) EXPECT_EQ(decode(stream, length), 0);
  EXPECT_EQ(PPMDecompressBlock(nullptr, 100, out.data(), 100), 0);
}

// Output areas padded with a guard pattern; the coder must fail without touching the guard.
TEST(PPMLimits, NeitherDirectionWritesPastItsArea) {
  constexpr uint8_t kGuard = 0xA5;
  constexpr size_t kPad = 64;
  const Bytes input = Text(3000, 21);
  const Bytes stream = Compress(input, 5, 25);
  ASSERT_FALSE(stream.empty());

  for (size_t capacity = 0; capacity <= stream.size(); ++capacity) {
    Bytes area(capacity + kPad, kGuard);
    const int32_t n = PPMCompressBlock(input.data(), static_cast<int32_t>(input.size()),
                                       area.data(), static_cast<int32_t>(capacity), 5, 25);
    EXPECT_EQ(n, capacity == stream.size() ? static_cast<int32_t>(stream.size()) : 0) << capacity;
    EXPECT_EQ(Bytes(area.begin() + static_cast<ptrdiff_t>(capacity), area.end()),
              Bytes(kPad, kGuard))
        << capacity;
  }

  for (size_t capacity = 0; capacity < input.size(); capacity += capacity < 64 ? 1 : 97) {
    Bytes area(capacity + kPad, kGuard);
    const int32_t n = PPMDecompressBlock(stream.data(), static_cast<int32_t>(stream.size()),
                                         area.data(), static_cast<int32_t>(capacity));
    EXPECT_EQ(n, 0) << capacity;
    EXPECT_EQ(Bytes(area.begin() + static_cast<ptrdiff_t>(capacity), area.end()),
              Bytes(kPad, kGuard))
        << capacity;
  }
  EXPECT_EQ(Decompress(stream, input.size()), input);
}

}  // namespace
}  // namespace vm
