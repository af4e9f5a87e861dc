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
