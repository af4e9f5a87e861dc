// Work on one buffer cut into pieces that may run at once on other threads.
#pragma once

#include <functional>

#include "codecs/codec_memory.h"

namespace vm {

// Each piece gets the library memory of the thread it runs on.
using PieceTask = std::function<void(int piece, CodecMemory& memory)>;

class PieceRunner {
 public:
  virtual ~PieceRunner() = default;
  // Runs task(0) to task(count - 1), some of them perhaps on other threads, and returns once all
  // have ended. The exception of a failed piece is raised again here, after every piece ended.
  virtual void Run(int count, const PieceTask& task) = 0;
};

}  // namespace vm
