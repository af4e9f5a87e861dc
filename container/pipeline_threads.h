// How many workers the container operations give their blocks to.
#pragma once

#include <cstdint>

namespace vm {

// The workers of every later container operation in this process: 0 chooses them from the
// processors and the memory (the default), any other number is taken as it is (at most
// kMaxPipelineThreads). The output is the same for every number.
void ECLSetThreads(int threads);
int ECLThreads();

inline constexpr int kMaxPipelineThreads = 64;

// While one lives, every container operation the thread that made it starts works with one
// worker, on that thread: for operations that are themselves among many run side by side.
class ECLOneWorkerOnThisThread {
 public:
  ECLOneWorkerOnThisThread();
  ~ECLOneWorkerOnThisThread();
  ECLOneWorkerOnThisThread(const ECLOneWorkerOnThisThread&) = delete;
  ECLOneWorkerOnThisThread& operator=(const ECLOneWorkerOnThisThread&) = delete;
};

// The workers for an operation at `level`: 1 within ECLOneWorkerOnThisThread, else the setting,
// or when it is 0 the processors this
// process may use, lowered so that the workers' model memory and the blocks in flight stay
// within a quarter of the physical memory. At least 1.
int PipelineWorkers(uint8_t level);

// The blocks in flight for `workers` workers: one in work and one waiting for each.
inline int PipelineSlots(int workers) {
  return 2 * workers;
}

// The memory one worker needs at `level`: its PPM model or codec state and the buffers of its
// two slots.
int64_t WorkerMemoryBytes(uint8_t level);

}  // namespace vm
