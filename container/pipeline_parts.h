// What both container formats' pipelines share: one block coder for each worker, and the number
// of slots in flight.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "container/block_codec.h"
#include "container/container.h"
#include "container/pipeline_threads.h"

namespace vm {

// One coder for each worker of a pipeline.
inline std::vector<std::unique_ptr<BlockCoder>> MakeCoders(int workers,
                                                           const std::string& password) {
  std::vector<std::unique_ptr<BlockCoder>> coders;
  for (int i = 0; i < workers; ++i) coders.push_back(std::make_unique<BlockCoder>(password));
  return coders;
}

// One worker works on one block at a time, on the caller's thread, as a plain loop would.
inline int SlotsFor(int workers) {
  return workers == 1 ? 1 : PipelineSlots(workers);
}

}  // namespace vm
