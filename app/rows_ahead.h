// Rows of a batch worked on ahead of their turn, several at once on the workers of a pipeline,
// while the batch still takes its rows one at a time and in order on its own thread, where all
// that the user sees and answers happens. What a row does ahead has no effect anyone can see
// (it reads, and writes only outputs that have no name yet), so a row whose turn never comes
// (after a stop or a cancel) leaves nothing behind; its turn then uses what was made, or does
// the row itself as before.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "container/container.h"
#include "container/ordered_pipeline.h"
#include "container/pipeline_parts.h"
#include "platform/file_times.h"
#include "platform/output_file.h"
#include "platform/path_lock.h"
#include "platform/shred_io.h"

namespace vm {

// What one row of a batch made ahead of its turn.
struct TRowMadeAhead {
  std::string sourcePath;
  std::string outputPath;
  // The row's names, locked in row order; empty when its turn must lock them itself.
  std::vector<platform::PathLock> locks;
  // Whether the source is small enough (one chunk) to be coded ahead.
  bool small = false;
  // Whether the work ahead ended, so that everything below holds.
  bool made = false;
  platform::FileTimes times;         // of the source, taken before it was read
  platform::EntryInfo source{};      // what the source was as it was read
  bool sourceEncrypted = false;      // the probe of the source
  std::vector<double> progress;      // the progress calls of the operation
  platform::OutputFile output;       // what it wrote, without its name
  bool outputEncrypted = false;      // the probe of the output
  bool outputOnDisk = false;         // its data flushed to the disk

  void Clear() { *this = TRowMadeAhead(); }

  // Flushes the output's data to the disk ahead, for a row whose turn destroys the data it came
  // from; its turn then flushes only the folder entry the output gets.
  void FlushOutput() { outputOnDisk = output.file().Sync(); }

  // The progress callback of an operation ahead: it notes each call and stops the operation
  // after a second block, since only a row of one block is made ahead.
  TECLProgressEvent Recorder() {
    return [this](void*, double percent, bool& abort) {
      progress.push_back(percent);
      if (progress.size() > 1) abort = true;
    };
  }

  // Whether what was made may be used at the row's turn: the work ended and the source is
  // still the object, of the size and the state, that it was when it was read.
  bool StillFits(const std::string& sourcePath) const {
    if (!made) return false;
    const std::optional<platform::EntryInfo> now = platform::LookUpEntry(sourcePath);
    return now && now->kind == source.kind && now->device == source.device &&
           now->inode == source.inode && now->size == source.size &&
           now->changeNs == source.changeNs;
  }
};

// The most workers rows are made ahead on, `workers` being what the container operations would
// have: a row ahead is mostly calls into the system, and past a few workers they only wait for
// each other there (on the folder, on the process's memory map).
inline int RowsAheadWorkers(int workers) {
  return std::min(workers, 4);
}

// `Ahead` is what one row made ahead; its Clear() drops all of it.
template <typename Ahead>
class TRowsAhead {
 public:
  // `claim(index, ahead)` runs for each row in row order, on one thread: it takes what the row
  // needs before anything is done ahead for it (its locks), and returns false when the rows
  // after it must wait: then nothing more is claimed until that row's turn has ended. `work`
  // then does the row's part ahead on one of the `workers` (at least 2).
  using Claim = std::function<bool(int index, Ahead& ahead)>;
  using Work = std::function<void(Ahead& ahead)>;

  TRowsAhead(int rows, int workers, Claim claim, Work work)
      : rows_(rows),
        claim_(std::move(claim)),
        pipeline_(std::make_unique<OrderedPipeline<Slot>>(
            workers, SlotsFor(workers), PipelineReading::kOnOwnThread,
            [this](Slot& slot) { return Fill(slot); },
            [work = std::move(work)](int, Slot& slot) { work(slot.ahead); })) {}

  // Stops claiming, lets the workers end the rows in hand and drops everything made ahead.
  ~TRowsAhead() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    turnEnded_.notify_all();
    pipeline_.reset();
  }

  TRowsAhead(const TRowsAhead&) = delete;
  TRowsAhead& operator=(const TRowsAhead&) = delete;

  // What was made ahead for the next row, once its work has ended; called once for each row, in
  // row order, each followed by Done before the next.
  Ahead& Next() {
    current_ = pipeline_->TakeNext();
    return current_->ahead;
  }

  // The row's turn has ended: what it did not take over is dropped.
  void Done() {
    current_->ahead.Clear();
    {
      std::lock_guard lock(mutex_);
      ended_ = current_->index;
    }
    turnEnded_.notify_all();
    pipeline_->Release(std::exchange(current_, nullptr));
  }

 private:
  struct Slot {
    int index = -1;
    Ahead ahead;
  };

  bool Fill(Slot& slot) {
    {
      std::unique_lock lock(mutex_);
      turnEnded_.wait(lock, [this] { return stopping_ || waitFor_ < 0 || ended_ >= waitFor_; });
      if (stopping_ || next_ >= rows_) return false;
      waitFor_ = -1;
      slot.index = next_++;
    }
    bool claimed = false;
    try {
      claimed = claim_(slot.index, slot.ahead);
    } catch (...) {
      // The row's turn meets the failure itself.
      slot.ahead.Clear();
    }
    if (!claimed) {
      std::lock_guard lock(mutex_);
      waitFor_ = slot.index;
    }
    return true;
  }

  const int rows_;
  const Claim claim_;
  std::mutex mutex_;
  std::condition_variable turnEnded_;
  bool stopping_ = false;
  int next_ = 0;      // the next row to claim
  int waitFor_ = -1;  // claiming waits until this row's turn has ended
  int ended_ = -1;    // the last row whose turn has ended
  Slot* current_ = nullptr;
  std::unique_ptr<OrderedPipeline<Slot>> pipeline_;
};

}  // namespace vm
