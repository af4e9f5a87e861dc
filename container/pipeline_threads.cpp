#include "container/pipeline_threads.h"

#include <algorithm>
#include <atomic>

#include "codecs/codec_buffer.h"
#include "container/block_codec.h"
#include "container/format.h"
#include "platform/system_resources.h"

namespace vm {
namespace {

std::atomic<int> threadSetting{0};
thread_local int oneWorkerScopes = 0;

}  // namespace

ECLOneWorkerOnThisThread::ECLOneWorkerOnThisThread() {
  ++oneWorkerScopes;
}

ECLOneWorkerOnThisThread::~ECLOneWorkerOnThisThread() {
  --oneWorkerScopes;
}

void ECLSetThreads(int threads) {
  threadSetting.store(std::clamp(threads, 0, kMaxPipelineThreads));
}

int ECLThreads() {
  return threadSetting.load();
}

int64_t WorkerMemoryBytes(uint8_t level) {
  const format::LevelInfo info = format::Level(level);
  // Per slot: the chunk, its block and the codec's own output before it is framed; per
  // worker: the PPM model, or the state of the zlib or bzip2 library (at most about 8 MiB) and
  // for bzip2 the areas of the blocks coded apart (a stream and a decoded block each).
  const int64_t slot = 3 * (int64_t{info.chunkSize} + info.chunkSize / 10 + 1024);
  const int64_t codec = info.ppmMemoryMiB > 0 ? int64_t{info.ppmMemoryMiB} << 20 : 8 << 20;
  const int64_t blocks = info.method == format::Method::kBzip2
                             ? BlockPieces(level) * (info.chunkSize + kMaxDecodedSize)
                             : 0;
  return codec + blocks + PipelineSlots(1) * slot;
}

int PipelineWorkers(uint8_t level) {
  if (oneWorkerScopes > 0) return 1;
  const int setting = ECLThreads();
  if (setting > 0) return setting;
  int workers = std::min(platform::AvailableProcessors(), kMaxPipelineThreads);
  const int64_t memory = platform::PhysicalMemoryBytes();
  if (memory > 0) {
    const int64_t byMemory = memory / 4 / WorkerMemoryBytes(level);
    workers = static_cast<int>(std::min<int64_t>(workers, byMemory));
  }
  return std::max(workers, 1);
}

}  // namespace vm
