// What the overwriting passes write, buffer by buffer, as seen by the writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

#include "platform/shred_io.h"
#include "shredder/file_shredder.h"
#include "shredder/shred_test_support.h"

namespace vm {
namespace {

using testing::RecordWrites;
using testing::TempFolder;
using testing::TWrite;

constexpr int kRandom = -1;
constexpr int64_t kMiB = 1024 * 1024;

// Shreds a sparse file of `size` bytes at `level` with the writes recorded but not carried out.
std::vector<TWrite> Passes(TSecurityLevel level, int64_t size, bool detectClusterSize = false) {
  TempFolder dir;
  dir.WriteSparse("f", size);
  std::vector<TWrite> log;
  TFileShredder shredder;
  shredder.SetSecurityLevel(level);
  RecordWrites(shredder, &log, /*forward=*/false);
  EXPECT_TRUE(shredder.DeleteFile(dir / "f", detectClusterSize));
  EXPECT_TRUE(dir.Names().empty());
  return log;
}

// The fill of each pass (kRandom for a random one) over a file of `fileSize` bytes, given
// `chunks` writes per pass, after checking that every pass writes its chunks in order from
// offset 0 up to exactly the end of the file with one fill throughout, and that random buffers
// hold words in range and are refilled for every write.
std::vector<int> PassFills(const std::vector<TWrite>& log, int64_t fileSize, int64_t chunkSize,
                           int chunks) {
  EXPECT_EQ(log.size() % chunks, 0u);
  std::vector<int> fills;
  std::set<std::string> randomHeads;
  for (std::size_t i = 0; i < log.size(); ++i) {
    const TWrite& w = log[i];
    EXPECT_EQ(w.offset, static_cast<int64_t>(i % chunks) * chunkSize) << "write " << i;
    EXPECT_EQ(w.size, static_cast<std::size_t>(std::min(chunkSize, fileSize - w.offset)))
        << "write " << i;
    if (w.fill == kRandom) {
      EXPECT_TRUE(w.wordsInRange) << "write " << i;
      EXPECT_TRUE(randomHeads.insert(w.head).second) << "random buffer repeated at write " << i;
    }
    if (i % chunks == 0) {
      fills.push_back(w.fill);
    } else {
      EXPECT_EQ(w.fill == kRandom, fills.back() == kRandom) << "write " << i;
      if (w.fill != kRandom) {
        EXPECT_EQ(w.fill, fills.back()) << "write " << i;
      }
    }
  }
  return fills;
}

TEST(OverwritePasses, FixedLevelsWriteTheirSequenceOncePerChunk) {
  const struct {
    TSecurityLevel level;
    std::vector<int> fills;
  } cases[] = {
      {slLowest, {kRandom}},
      {slLower, {0x00, 0xFF, kRandom}},
      {slNormal, {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xAA}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // A part of one 4096-byte chunk per pass.
    EXPECT_EQ(PassFills(Passes(c.level, 1000), 1000, 4096, 1), c.fills);
    // Ten MiB and a bit: three 4-MiB chunks per pass, the last one short.
    EXPECT_EQ(PassFills(Passes(c.level, 10 * kMiB + 3), 10 * kMiB + 3, 4 * kMiB, 3), c.fills);
  }
}

TEST(OverwritePasses, HigherLevelUsesComplementedRandomBytesAroundRandomPasses) {
  for (int run = 0; run < 5; ++run) {
    const std::vector<int> fills = PassFills(Passes(slHigher, 5000), 5000, 8192, 1);
    ASSERT_EQ(fills.size(), 7u);
    EXPECT_EQ(fills[2], kRandom);
    EXPECT_EQ(fills[6], kRandom);
    for (int pass : {0, 3, 4}) {
      EXPECT_GE(fills[pass], 0) << pass;
      EXPECT_LE(fills[pass], 254) << pass;
    }
    EXPECT_EQ(fills[1], 0xFF ^ fills[0]);
    EXPECT_EQ(fills[5], 0xFF ^ fills[4]);
  }
}

TEST(OverwritePasses, HighestLevelWritesEveryChunk35TimesWithShuffledPatternBytes) {
  // Each fixed pass takes one byte of every pattern at one shared position.
  const std::array<std::array<int, 3>, 27> patterns = {{
      {0x55, 0x55, 0x55}, {0xAA, 0xAA, 0xAA}, {0x92, 0x49, 0x24}, {0x49, 0x24, 0x92},
      {0x24, 0x92, 0x49}, {0x00, 0x00, 0x00}, {0x11, 0x11, 0x11}, {0x22, 0x22, 0x22},
      {0x33, 0x33, 0x33}, {0x44, 0x44, 0x44}, {0x55, 0x55, 0x55}, {0x66, 0x66, 0x66},
      {0x77, 0x77, 0x77}, {0x88, 0x88, 0x88}, {0x99, 0x99, 0x99}, {0xAA, 0xAA, 0xAA},
      {0xBB, 0xBB, 0xBB}, {0xCC, 0xCC, 0xCC}, {0xDD, 0xDD, 0xDD}, {0xEE, 0xEE, 0xEE},
      {0xFF, 0xFF, 0xFF}, {0x92, 0x49, 0x24}, {0x49, 0x24, 0x92}, {0x24, 0x92, 0x49},
      {0x6D, 0xB6, 0xDB}, {0xB6, 0xDB, 0x6D}, {0xDB, 0x6D, 0xB6},
  }};
  std::array<std::multiset<int>, 3> phases;
  for (const auto& pattern : patterns) {
    for (int p = 0; p < 3; ++p) phases[p].insert(pattern[p]);
  }

  const std::vector<TWrite> log = Passes(slHighest, 10 * kMiB);
  ASSERT_EQ(log.size(), 35u * 3);
  std::map<int64_t, int> writesPerOffset;
  for (const TWrite& w : log) ++writesPerOffset[w.offset];
  EXPECT_EQ(writesPerOffset, (std::map<int64_t, int>{{0, 35}, {4 * kMiB, 35}, {8 * kMiB, 35}}));

  const std::vector<int> fills = PassFills(log, 10 * kMiB, 4 * kMiB, 3);
  ASSERT_EQ(fills.size(), 35u);
  for (int pass : {0, 1, 2, 3, 31, 32, 33, 34}) EXPECT_EQ(fills[pass], kRandom) << pass;
  const std::multiset<int> patternFills(fills.begin() + 4, fills.begin() + 31);
  EXPECT_TRUE(patternFills == phases[0] || patternFills == phases[1] || patternFills == phases[2]);
}

TEST(OverwritePasses, ChunkSizeDoublesFrom4096UpTo4MiBAndNoWriteGoesPastTheEnd) {
  const int64_t cluster = platform::ClusterSize("/tmp");
  const struct {
    int64_t fileSize;
    bool detectClusterSize;
    int64_t chunkSize;
    int chunks;
  } cases[] = {
      {1, false, 4096, 1},
      {4096, false, 4096, 1},
      {4097, false, 8192, 1},
      {100000, false, 131072, 1},
      {4 * kMiB, false, 4 * kMiB, 1},
      {4 * kMiB + 1, false, 4 * kMiB, 2},
      {10 * kMiB, false, 4 * kMiB, 3},
      {1, true, cluster, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileSize);
    const std::vector<TWrite> log = Passes(slLowest, c.fileSize, c.detectClusterSize);
    ASSERT_EQ(log.size(), static_cast<std::size_t>(c.chunks));
    for (int i = 0; i < c.chunks; ++i) {
      EXPECT_EQ(log[i].offset, i * c.chunkSize);
      EXPECT_EQ(log[i].size,
                static_cast<std::size_t>(std::min(c.chunkSize, c.fileSize - log[i].offset)));
    }
  }
}

TEST(OverwritePasses, EmptyFileIsNotWritten) {
  for (TSecurityLevel level : {slLowest, slNormal, slHighest}) {
    EXPECT_TRUE(Passes(level, 0).empty()) << level;
  }
}

}  // namespace
}  // namespace vm
