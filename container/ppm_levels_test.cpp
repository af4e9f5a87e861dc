// Compression levels 3, 4 and 6 end to end: the PPM payload framing of a block, whole container
// files, and damaged PPM data inside a container.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "base/exception.h"
#include "container/block_codec.h"
#include "container/container.h"
#include "container/format.h"
#include "container/test_support.h"

namespace vm {
namespace {

using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;
using Bytes = std::vector<uint8_t>;

struct PpmLevel {
  uint8_t level;
  int32_t chunk;
  uint8_t streamHeader[4];
};

const PpmLevel kPpmLevels[] = {
    {6, 524'288, {0x91, 0x60, 0x00, 0x00}},
    {3, 1'048'576, {0x84, 0x61, 0x00, 0x00}},
    {4, 1'572'864, {0x3C, 0x66, 0x00, 0x00}},
};

// Text-like lines with numbers, reproducible from the seed.
Bytes Lines(size_t size, uint32_t seed) {
  static const char* kWords[] = {"alpha ", "beta ", "gamma ", "vault ", "key ", "stream ", "the "};
  std::mt19937 gen(seed);
  Bytes out;
  while (out.size() < size) {
    const std::string line =
        std::string(kWords[gen() % 7]) + kWords[gen() % 7] + std::to_string(gen() % 100'000) + "\n";
    out.insert(out.end(), line.begin(), line.end());
  }
  out.resize(size);
  return out;
}

using testing_support::DecodeBlock;
using testing_support::EncodeBlock;

// The sub-stream lengths of a block's PPM payload, checked against the framing as it goes.
std::vector<int32_t> SubStreams(const Bytes& block, const PpmLevel& level, int32_t plainSize) {
  const uint8_t* payload = block.data() + format::kBlockHeaderSize;
  const int32_t dataSize = format::GetI32(block.data() + format::kBlockDataSizeOffset);
  EXPECT_EQ(format::GetI32(payload), plainSize);
  std::vector<int32_t> lengths;
  int32_t position = 4;
  while (position < dataSize) {
    const int32_t length = format::GetI32(payload + position);
    EXPECT_EQ(Bytes(payload + position + 4, payload + position + 8),
              Bytes(level.streamHeader, level.streamHeader + 4));
    lengths.push_back(length);
    position += 4 + length;
  }
  EXPECT_EQ(position, dataSize);
  return lengths;
}

TEST(PPMBlocks, SubBlocksOfOneChunkEachWithAndWithoutPassword) {
  for (const PpmLevel& level : kPpmLevels) {
    for (const int32_t size : {1, level.chunk, 2 * level.chunk + 1}) {
      SCOPED_TRACE(testing::Message() << "level " << int(level.level) << ", " << size);
      const Bytes input = Lines(static_cast<size_t>(size), level.level);
      const Bytes block = EncodeBlock(input, "", level.level);
      const size_t expectedStreams = size == 2 * level.chunk + 1 ? 3 : 1;
      EXPECT_EQ(SubStreams(block, level, size).size(), expectedStreams);
      EXPECT_EQ(block[format::kBlockLevelOffset], level.level);
      Bytes plain;
      // Decoding stops at the largest chunk of the format, which a container never exceeds.
      if (size > kMaxDecodedSize) {
        EXPECT_FALSE(DecodeBlock(block, "", &plain));
        continue;
      }
      ASSERT_TRUE(DecodeBlock(block, "", &plain));
      EXPECT_EQ(plain, input);

      const Bytes sealed = EncodeBlock(input, "pass phrase", level.level);
      ASSERT_EQ(sealed.size(), block.size());
      EXPECT_NE(sealed, block);
      ASSERT_TRUE(DecodeBlock(sealed, "pass phrase", &plain));
      EXPECT_EQ(plain, input);
      EXPECT_FALSE(DecodeBlock(sealed, "", &plain));
    }
  }
}

class PPMContainerTest : public ::testing::Test {
 protected:
  std::string Encode(const Bytes& data, const std::string& password, uint8_t level) {
    WriteAll(dir_ / "plain.bin", data);
    const std::string dest = dir_ / "plain.bin.vma";
    ECLCompressAndEncryptHugeFile(dir_ / "plain.bin", dest, password, level, nullptr);
    return dest;
  }
  // The exception message of decoding `container`, or "" when it decodes.
  std::string DecodeMessage(const std::string& container, const std::string& password,
                            Bytes* plain = nullptr) {
    const std::string dest = dir_ / "decoded.bin";
    try {
      ECLDecompressAndDecryptHugeFile(container, dest, password, nullptr);
    } catch (const Exception& e) {
      EXPECT_FALSE(std::filesystem::exists(dest));
      return e.what();
    }
    if (plain) *plain = ReadAll(dest);
    return "";
  }
  TempDir dir_;
};

TEST_F(PPMContainerTest, FilesOfSeveralChunksRoundTrip) {
  for (const PpmLevel& level : kPpmLevels) {
    SCOPED_TRACE(int(level.level));
    const Bytes data = Lines(static_cast<size_t>(level.chunk) * 5 / 2, 40 + level.level);
    for (const std::string password : {"", "correct horse"}) {
      const Bytes container = ReadAll(Encode(data, password, level.level));
      EXPECT_LT(container.size(), data.size() / 2);
      Bytes plain;
      EXPECT_EQ(DecodeMessage(dir_ / "plain.bin.vma", password, &plain), "");
      EXPECT_EQ(plain, data);
    }
  }
}

TEST_F(PPMContainerTest, DamagedPpmDataEndsAsDecompressionError) {
  const PpmLevel& level = kPpmLevels[0];
  const Bytes data = Lines(200'000, 9);
  const Bytes good = ReadAll(Encode(data, "", level.level));
  // File header, block header, total length, first sub-stream length, then the stream.
  const size_t payload = format::kFileHeaderSize + format::kBlockHeaderSize;
  const size_t stream = payload + 8;
  const size_t streamLength = good.size() - stream;

  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  auto putI32 = [](Bytes& b, size_t at, int32_t v) { format::PutI32(b.data() + at, v); };
  std::mt19937 gen(3);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"flipped stream byte", with([&](Bytes& b) { b[stream + streamLength / 2] ^= 0x10; })},
      {"stream body replaced by noise", with([&](Bytes& b) {
         for (size_t i = stream + 4; i < b.size(); ++i) b[i] = static_cast<uint8_t>(gen());
       })},
      {"stream of another variant", with([&](Bytes& b) { b[stream + 1] = 0x50; })},
      {"stream asking for order 1", with([&](Bytes& b) { b[stream] = 0x90; })},
      {"sub-stream shorter than its data",
       with([&](Bytes& b) { putI32(b, payload + 4, static_cast<int32_t>(streamLength / 2)); })},
      {"sub-stream past the payload",
       with([&](Bytes& b) { putI32(b, payload + 4, static_cast<int32_t>(streamLength + 1)); })},
      {"negative sub-stream", with([&](Bytes& b) { putI32(b, payload + 4, -4); })},
      {"total smaller than the data", with([&](Bytes& b) { putI32(b, payload, 100'000); })},
      {"negative total", with([&](Bytes& b) { putI32(b, payload, -1); })},
  };
  for (const auto& c : cases) {
    WriteAll(dir_ / "damaged.vma", c.bytes);
    EXPECT_EQ(DecodeMessage(dir_ / "damaged.vma", ""), "Decompression error.") << c.what;
  }

  // Encrypted: a changed cipher byte garbles the framing or the stream behind it.
  Bytes sealed = ReadAll(Encode(data, "pw", level.level));
  sealed[stream + 100] ^= 0x01;
  WriteAll(dir_ / "damaged.vma", sealed);
  EXPECT_EQ(DecodeMessage(dir_ / "damaged.vma", "pw"), "Decompression error.");
}

}  // namespace
}  // namespace vm
