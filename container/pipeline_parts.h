// What both container formats' pipelines share: the block coders of the workers and the number
// of slots in flight.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "container/block_codec.h"
#include "container/ordered_pipeline.h"
#include "container/pipeline_threads.h"

namespace vm {

// One coder for each worker of a pipeline, made when the worker first needs it. Each worker
// touches only its own. `password` must outlive the coders.
class WorkerCoders {
 public:
  WorkerCoders(int workers, const std::string& password)
      : coders_(static_cast<size_t>(workers)), password_(password) {}
  BlockCoder& operator[](int worker) {
    std::unique_ptr<BlockCoder>& coder = coders_[static_cast<size_t>(worker)];
    if (!coder) coder = std::make_unique<BlockCoder>(password_);
    return *coder;
  }

 private:
  std::vector<std::unique_ptr<BlockCoder>> coders_;
  const std::string& password_;
};

// The pieces of one block's coding, run on the idle workers of `pipeline` too, each with the
// library memory of its own worker's coder.
template <typename Pipeline>
class WorkerPieces final : public PieceRunner {
 public:
  WorkerPieces(Pipeline& pipeline, WorkerCoders& coders, int worker)
      : pipeline_(pipeline), coders_(coders), worker_(worker) {}
  void Run(int count, const PieceTask& task) override {
    pipeline_.RunPieces(worker_, count,
                        [&](int worker, int piece) { task(piece, coders_[worker].memory()); });
  }

 private:
  Pipeline& pipeline_;
  WorkerCoders& coders_;
  int worker_;
};

// With one worker there is nobody to share pieces with: the block is coded in one go.
template <typename Pipeline>
PieceRunner* PiecesIfShared(int workers, WorkerPieces<Pipeline>& pieces) {
  return workers > 1 ? &pieces : nullptr;
}

// One worker works on one block at a time, on the caller's thread, as a plain loop would.
inline int SlotsFor(int workers) {
  return workers == 1 ? 1 : PipelineSlots(workers);
}

// A source of known length is a file, read on a thread of its own so that reading overlaps the
// writing; one of unknown length may be a pipe that blocks for ever, read between the writes.
inline PipelineReading ReadingFor(int64_t sourceLength) {
  return sourceLength >= 0 ? PipelineReading::kOnOwnThread : PipelineReading::kOnCallersThread;
}

}  // namespace vm
