// The container operations with several workers: the same containers, plain files, progress,
// aborts and failures as with one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/exception.h"
#include "container/block_codec.h"
#include "container/container.h"
#include "container/format.h"
#include "container/ordered_pipeline.h"
#include "container/pipeline_threads.h"
#include "container/test_support.h"

namespace vm {
namespace {

using testing_support::EncodeBlock;
using testing_support::ReadAll;
using testing_support::SampleData;
using testing_support::TempDir;
using testing_support::WriteAll;
using Bytes = std::vector<uint8_t>;

const int kWorkerCounts[] = {1, 2, 3, 8};
const char kPassword[] = "pipeline";

// What one run of an operation showed: the percentages reported and the failure's message.
struct Outcome {
  std::vector<double> progress;
  std::string error;
  bool operator==(const Outcome&) const = default;
};

class PipelineTest : public ::testing::Test {
 protected:
  ~PipelineTest() override { ECLSetThreads(0); }

  // Encodes `plain.bin` with `workers` workers, aborting in the callback of block `abortAfter`
  // (counted from 1; 0: never).
  Outcome Encode(int workers, uint8_t level, int abortAfter = 0) {
    ECLSetThreads(workers);
    Outcome run;
    try {
      ECLCompressAndEncryptHugeFile(dir_ / "plain.bin", dir_ / "plain.vma", kPassword, level,
                                    Recorder(run, abortAfter));
    } catch (const Exception& e) {
      run.error = e.what();
    }
    return run;
  }

  Outcome Decode(int workers, int abortAfter = 0) {
    ECLSetThreads(workers);
    Outcome run;
    try {
      ECLDecompressAndDecryptHugeFile(dir_ / "plain.vma", dir_ / "decoded.bin", kPassword,
                                      Recorder(run, abortAfter));
    } catch (const Exception& e) {
      run.error = e.what();
    }
    return run;
  }

  static TECLProgressEvent Recorder(Outcome& run, int abortAfter) {
    return [&run, abortAfter](void*, double percent, bool& abort) {
      run.progress.push_back(percent);
      abort = static_cast<int>(run.progress.size()) == abortAfter;
    };
  }

  TempDir dir_;
};

// Data for many blocks of `level`, each block different from the others. The PPM levels, slow on
// noise, get sample data repeating with a period that no chunk size divides, which they predict
// well; the others, slow on long repeats, get sample data.
Bytes ManyBlocks(size_t size, uint8_t level) {
  if (format::Level(level).method != format::Method::kPpm) return SampleData(size, level);
  const Bytes period = SampleData(65'537, level);
  Bytes out(size);
  for (size_t i = 0; i < size; ++i) out[i] = period[i % period.size()];
  return out;
}

// The container the one-block codec gives, chunk by chunk, with its own key and model memory
// for every block.
Bytes BlockByBlock(const Bytes& plain, const Bytes& header, uint8_t level) {
  Bytes out = header;
  const size_t chunk = ECLChunkSize(level);
  for (size_t at = 0; at < plain.size(); at += chunk) {
    const Bytes piece(plain.begin() + at, plain.begin() + std::min(plain.size(), at + chunk));
    const Bytes block = EncodeBlock(piece, kPassword, level);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

TEST_F(PipelineTest, EveryLevelGivesTheSameBytesWithEveryNumberOfWorkers) {
  for (uint8_t level = 0; level <= 9; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Three and a half chunks: more blocks than two and three workers, fewer than eight.
    const size_t size = ECLChunkSize(level) * 7 / 2;
    const Bytes plain = ManyBlocks(size, level);
    WriteAll(dir_ / "plain.bin", plain);
    Bytes reference;
    Outcome referenceRun;
    for (int workers : kWorkerCounts) {
      SCOPED_TRACE("workers " + std::to_string(workers));
      const Outcome encoded = Encode(workers, level);
      ASSERT_EQ(encoded.error, "");
      const Bytes container = ReadAll(dir_ / "plain.vma");
      if (workers == 1) {
        reference = container;
        referenceRun = encoded;
        const Bytes header(container.begin(), container.begin() + format::kFileHeaderSize);
        EXPECT_EQ(container, BlockByBlock(plain, header, level));
        EXPECT_EQ(encoded.progress, (std::vector<double>{29, 57, 86, 100}));
      }
      EXPECT_EQ(container, reference);
      EXPECT_EQ(encoded, referenceRun);

      const Outcome decoded = Decode(workers);
      EXPECT_EQ(decoded.error, "");
      EXPECT_EQ(decoded.progress.size(), 4u);
      EXPECT_EQ(ReadAll(dir_ / "decoded.bin"), plain);
    }
  }
}

TEST_F(PipelineTest, AStopEndsAfterTheSameBlockAndKeepsTheDestination) {
  const uint8_t level = 1;
  const Bytes plain = SampleData(ECLChunkSize(level) * 6, 7);
  WriteAll(dir_ / "plain.bin", plain);
  ASSERT_EQ(Encode(1, level).error, "");
  const Bytes whole = ReadAll(dir_ / "plain.vma");
  const Bytes earlier = {'o', 'l', 'd'};
  for (int stopAfter : {1, 3, 5}) {
    SCOPED_TRACE("stop after block " + std::to_string(stopAfter));
    for (int workers : kWorkerCounts) {
      SCOPED_TRACE("workers " + std::to_string(workers));
      WriteAll(dir_ / "plain.vma", whole);
      WriteAll(dir_ / "decoded.bin", earlier);
      const Outcome decoded = Decode(workers, stopAfter);
      EXPECT_EQ(decoded.error, "");
      EXPECT_EQ(decoded.progress.size(), static_cast<size_t>(stopAfter));
      EXPECT_EQ(ReadAll(dir_ / "decoded.bin"), earlier);

      WriteAll(dir_ / "plain.vma", earlier);
      const Outcome encoded = Encode(workers, level, stopAfter);
      EXPECT_EQ(encoded.error, "");
      EXPECT_EQ(encoded.progress.size(), static_cast<size_t>(stopAfter));
      EXPECT_EQ(ReadAll(dir_ / "plain.vma"), earlier);
    }
  }
}

TEST_F(PipelineTest, TheFirstFailingBlockInFileOrderDecidesTheMessage) {
  const uint8_t level = 1;
  const size_t chunk = ECLChunkSize(level);
  const Bytes plain = SampleData(chunk * 8, 3);
  WriteAll(dir_ / "plain.bin", plain);
  ASSERT_EQ(Encode(1, level).error, "");
  const Bytes whole = ReadAll(dir_ / "plain.vma");

  // Offsets of the blocks in the container.
  std::vector<size_t> blockAt;
  for (size_t at = format::kFileHeaderSize; at < whole.size();
       at += format::kBlockHeaderSize + format::GetI32(&whole[at + format::kBlockDataSizeOffset])) {
    blockAt.push_back(at);
  }
  ASSERT_EQ(blockAt.size(), 8u);
  const auto damage = [&](Bytes container, size_t block) {
    container[blockAt[block] + format::kBlockHeaderSize + 40] ^= 0x55;
    return container;
  };
  const Bytes cut(whole.begin(), whole.begin() + blockAt[6] + 100);
  const struct {
    const char* what;
    Bytes container;
    size_t blocksWritten;
    std::string message;
  } cases[] = {
      {"block 4 damaged", damage(whole, 3), 3, format::msg::kDecompressionError},
      {"block 7 cut short", cut, 6, format::msg::CannotReadBlock(dir_ / "plain.vma")},
      {"block 2 damaged before a cut", damage(cut, 1), 1, format::msg::kDecompressionError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(dir_ / "plain.vma", c.container);
    const Outcome byOne = Decode(1);
    EXPECT_EQ(byOne.error, c.message);
    EXPECT_EQ(byOne.progress.size(), c.blocksWritten);
    for (int workers : {2, 3, 8}) {
      SCOPED_TRACE("workers " + std::to_string(workers));
      EXPECT_EQ(Decode(workers), byOne);
      EXPECT_FALSE(std::filesystem::exists(dir_ / "decoded.bin"));
    }
  }
}

// The pieces of a slot's work each run once, on whichever worker takes them, and a failed
// piece fails its slot once every piece of it has ended.
TEST(OrderedPipelinePieces, EachRunsOnceAndAFailureWaitsForTheRest) {
  constexpr int kSlots = 6;
  constexpr int kPieces = 5;
  std::atomic<int> runs[kSlots][kPieces] = {};
  int next = 0;
  OrderedPipeline<int> pipeline(
      4, 8, PipelineReading::kOnCallersThread,
      [&](int& slot) {
        slot = next++;
        return slot < kSlots;
      },
      [&](int worker, int& slot) {
        pipeline.RunPieces(worker, kPieces, [&](int, int piece) {
          ++runs[slot][piece];
          if (slot == 2 && piece == 1) throw std::runtime_error("piece");
        });
      });
  std::vector<int> taken;
  for (;;) {
    try {
      int* slot = pipeline.TakeNext();
      if (slot == nullptr) break;
      taken.push_back(*slot);
      pipeline.Release(slot);
    } catch (const std::runtime_error&) {
      taken.push_back(-1);
      for (auto& piece : runs[2]) EXPECT_EQ(piece, 1);  // all ended before the failure came
    }
  }
  EXPECT_EQ(taken, (std::vector<int>{0, 1, -1, 3, 4, 5}));
  for (auto& slot : runs) {
    for (auto& piece : slot) EXPECT_EQ(piece, 1);
  }
}

// A pipeline given up while a slot is still in work (a cancelled run) ends cleanly although
// that work keeps cutting pieces, which would otherwise start workers behind the stop.
TEST(OrderedPipelinePieces, AbandonedWhileWorkGoesOnItEndsCleanly) {
  std::atomic<bool> working = false;
  std::atomic<bool> abandoned = false;
  int filled = 0;
  {
    OrderedPipeline<int> pipeline(
        8, 8, PipelineReading::kOnOwnThread, [&](int&) { return filled++ == 0; },
        [&](int worker, int&) {
          working = true;
          while (!abandoned) std::this_thread::yield();
          const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
          while (std::chrono::steady_clock::now() < end) {
            pipeline.RunPieces(worker, 8, [](int, int) {});
          }
        });
    while (!working) std::this_thread::yield();
    abandoned = true;
  }  // a worker started behind the stop would be left unjoined: the process would end here
}

TEST(PipelineWorkers, TheSettingWinsAndAutomaticStaysWithinTheMemory) {
  ECLSetThreads(5);
  EXPECT_EQ(PipelineWorkers(4), 5);
  ECLSetThreads(kMaxPipelineThreads + 100);
  EXPECT_EQ(PipelineWorkers(1), kMaxPipelineThreads);
  ECLSetThreads(0);
  for (uint8_t level : {0, 1, 4, 9}) {
    const int workers = PipelineWorkers(level);
    EXPECT_GE(workers, 1);
    EXPECT_LE(workers, kMaxPipelineThreads);
  }
  // A level-4 worker holds its 100 MiB model.
  EXPECT_GT(WorkerMemoryBytes(4), int64_t{100} << 20);
}

}  // namespace
}  // namespace vm
