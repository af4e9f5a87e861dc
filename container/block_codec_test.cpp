#include "container/block_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/exception.h"
#include "container/format.h"
#include "container/test_support.h"

namespace vm {
namespace {

using testing_support::SampleData;

using testing_support::DecodeBlock;
using testing_support::EncodeBlock;

TEST(ECLChunkSize, LevelTable) {
  const int32_t expected[] = {1'048'576, 524'288, 1'048'576, 1'048'576, 1'572'864,
                              1'572'864, 524'288, 524'288,   1'048'576, 1'572'864};
  for (int level = 0; level < 10; ++level) EXPECT_EQ(ECLChunkSize(level), expected[level]);
  EXPECT_EQ(ECLChunkSize(10), 1'048'576);
  EXPECT_EQ(ECLChunkSize(255), 1'048'576);
}

TEST(BlockCodec, StoredBlockWithoutPasswordIsHeaderAndInput) {
  const auto input = SampleData(1000);
  const auto block = EncodeBlock(input, "", 0);
  ASSERT_EQ(block.size(), 24 + input.size());
  EXPECT_EQ(0, std::memcmp(block.data(), "AACS", 4));
  EXPECT_EQ(format::GetI32(&block[4]), 1000);
  EXPECT_EQ(format::GetI32(&block[8]), 1000);
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 16, block.begin() + 24),
            std::vector<uint8_t>(8, 0));
  EXPECT_TRUE(std::equal(input.begin(), input.end(), block.begin() + 24));
}

TEST(BlockCodec, EveryLevelRoundTripsWithAndWithoutPassword) {
  const auto input = SampleData(300'000);
  for (uint8_t level : {0, 1, 2, 5, 7, 8, 9}) {
    for (const std::string password : {"", "pa55word"}) {
      const auto block = EncodeBlock(input, password, level);
      EXPECT_EQ(block[16], level);
      std::vector<uint8_t> plain;
      ASSERT_TRUE(DecodeBlock(block, password, &plain)) << int(level);
      EXPECT_EQ(plain, input) << int(level);
    }
  }
}

TEST(BlockCodec, EveryMethodRefusesToDecodePastTheLargestChunk) {
  const auto largest = SampleData(kMaxDecodedSize);
  const auto tooLarge = SampleData(kMaxDecodedSize + 1);
  for (uint8_t level : {0, 1, 6, 7}) {  // stored, zlib, PPM, bzip2
    std::vector<uint8_t> plain;
    EXPECT_TRUE(DecodeBlock(EncodeBlock(largest, "", level), "", &plain)) << int(level);
    EXPECT_EQ(plain, largest) << int(level);
    EXPECT_FALSE(DecodeBlock(EncodeBlock(tooLarge, "", level), "", &plain)) << int(level);
  }
}

TEST(BlockCodec, EncryptedBlockNeedsItsPassword) {
  const auto input = SampleData(5000);
  const auto plainBlock = EncodeBlock(input, "", 0);
  const auto block = EncodeBlock(input, "secret", 0);
  EXPECT_EQ(block[18], 1);
  EXPECT_EQ(block[19], 1);
  EXPECT_NE(std::vector<uint8_t>(block.begin() + 24, block.end()),
            std::vector<uint8_t>(plainBlock.begin() + 24, plainBlock.end()));
  std::vector<uint8_t> plain;
  EXPECT_FALSE(DecodeBlock(block, "", &plain));
  ASSERT_TRUE(DecodeBlock(block, "secret", &plain));
  EXPECT_EQ(plain, input);
}

TEST(BlockCodec, ChecksumCatchesAFlippedBit) {
  const auto input = SampleData(5000);
  auto block = EncodeBlock(input, "", 0, false);
  EXPECT_EQ(block[17], 1);
  std::vector<uint8_t> plain;
  EXPECT_TRUE(DecodeBlock(block, "", &plain));
  block[100] ^= 0x01;
  EXPECT_FALSE(DecodeBlock(block, "", &plain));
}

TEST(BlockCodec, UnknownLevelAndEmptyInputFail) {
  const auto input = SampleData(100);
  MallocBuffer out;
  int32_t size = 0;
  EXPECT_FALSE(ECLCompressAndEncryptBuffer(input.data(), 100, &out, &size, "", 10, true));
  EXPECT_FALSE(ECLCompressAndEncryptBuffer(input.data(), 0, &out, &size, "", 0, true));
  auto block = EncodeBlock(input, "", 0);
  block[16] = 10;
  std::vector<uint8_t> plain;
  EXPECT_FALSE(DecodeBlock(block, "", &plain));
  EXPECT_FALSE(ECLDecompressAndDecryptBuffer(block.data(), 0, &out, "", &size));
}

TEST(BlockCodec, ExtraBytesAreSkippedAndAWrongLengthRaises) {
  const auto input = SampleData(300);
  auto block = EncodeBlock(input, "", 1);
  format::PutI32(&block[20], 4);
  block.insert(block.begin() + 24, {9, 9, 9, 9});
  std::vector<uint8_t> plain;
  ASSERT_TRUE(DecodeBlock(block, "", &plain));
  EXPECT_EQ(plain, input);
  MallocBuffer out;
  int32_t size = 0;
  try {
    ECLDecompressAndDecryptBuffer(block.data(), static_cast<int32_t>(block.size()) - 4, &out, "",
                                  &size);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "ECLDecompressAndDecryptBuffer error: Invalid length of compressed data");
  }
}

TEST(BlockCodec, HostileLengthsFailWithoutTouchingMemoryOutside) {
  const int32_t n = 2000;
  const auto input = SampleData(n);
  struct Case {
    int32_t dataSize, extraSize, plainSize;
    bool mayDecode;  // zlib, bzip2 and stored blocks do not check their plain length
  };
  // Each keeps DataSize + 24 + ExtraSize equal to the buffer length, so only the codec decides.
  for (const Case c : {Case{n + 24, -24, n, false}, Case{-4, n + 4, n, false}, Case{n, 0, -1, true},
                       Case{n, 0, INT32_MAX, true}}) {
    for (uint8_t level : {0, 1, 7}) {
      auto block = EncodeBlock(input, "", level);
      block.resize(24 + n);
      format::PutI32(&block[4], c.dataSize);
      format::PutI32(&block[8], c.plainSize);
      format::PutI32(&block[20], c.extraSize);
      std::vector<uint8_t> plain;
      const bool decoded = DecodeBlock(block, "", &plain);
      if (!c.mayDecode) {
        EXPECT_FALSE(decoded) << c.dataSize << " " << int(level);
      }
    }
  }
}

}  // namespace
}  // namespace vm
