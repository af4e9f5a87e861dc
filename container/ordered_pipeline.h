// Work on whole items spread over worker threads and handed back in the order they were read.
// A fill function reads the next item into a free slot, worker threads work on the slots, and
// the caller takes finished slots back strictly in read order (to write them), so what the
// caller does stays on its own thread and in order. A bounded number of slots keeps the memory
// in use fixed.
//
// Reading runs either on a reader thread of its own, so that it overlaps the caller's writing,
// or on the caller's thread inside TakeNext (for a source that may block for ever, such as a
// pipe, which a thread could not be stopped from). With one worker there is no thread at all:
// each slot is read and worked on at once on the caller's thread, as a plain loop would.
//
// The work on one slot may be cut into pieces (RunPieces) that idle workers help with, so that
// a few large slots still keep every worker busy.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vm {

enum class PipelineReading { kOnCallersThread, kOnOwnThread };

template <typename Slot>
class OrderedPipeline {
 public:
  // `fill(slot)` reads the next item into `slot` and returns true to have it worked on, false
  // when there is nothing more (at the end, or after a failure it noted for the caller to see
  // once TakeNext has returned null). It is called in order, on one thread at a time.
  using Fill = std::function<bool(Slot& slot)>;
  // `work(worker, slot)` runs on worker number `worker` (0 to workers - 1); an exception it
  // raises is raised again by TakeNext for that slot.
  using Work = std::function<void(int worker, Slot& slot)>;

  // `slots` is at least `workers`. The worker threads start as queued work finds none of them
  // idle, so a short run starts only as many as it has slots to give them.
  OrderedPipeline(int workers, int slots, PipelineReading reading, Fill fill, Work work)
      : fill_(std::move(fill)), work_(std::move(work)), workers_(std::max(workers, 1)) {
    slots = std::max(slots, workers_);
    for (int i = 0; i < slots; ++i) {
      entries_.push_back(std::make_unique<Entry>());
      free_.push_back(entries_.back().get());
    }
    if (workers_ > 1 && reading == PipelineReading::kOnOwnThread) {
      reader_ = std::thread([this] { ReaderLoop(); });
    }
  }

  // Stops reading, lets the workers finish the slot in hand, drops what is still queued and
  // waits for the threads.
  ~OrderedPipeline() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      pending_.clear();
    }
    freed_.notify_all();
    if (reader_.joinable()) reader_.join();
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  OrderedPipeline(const OrderedPipeline&) = delete;
  OrderedPipeline& operator=(const OrderedPipeline&) = delete;

  // Waits for the oldest slot read and hands it back, or null once everything read has been
  // handed back. Raises the slot's exception instead when its work failed (the slot is then
  // free again); an exception of the fill function is raised after every slot read before it.
  Slot* TakeNext() {
    if (!reader_.joinable()) FillOnCallersThread();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] {
      return order_.empty() ? readingDone_ : order_.front()->done;
    });
    if (order_.empty()) {
      if (fillError_) std::rethrow_exception(std::exchange(fillError_, nullptr));
      return nullptr;
    }
    Entry* entry = order_.front();
    order_.pop_front();
    if (entry->error) {
      std::exception_ptr error = std::exchange(entry->error, nullptr);
      free_.push_back(entry);
      freed_.notify_one();
      std::rethrow_exception(error);
    }
    return &entry->slot;
  }

  // Runs piece(worker, 0) to piece(worker, count - 1), to be called from the work on a slot by
  // `worker`: it takes pieces itself, and workers without work take the others (and run them
  // with their own number). Returns once every piece has ended; then raises the exception of
  // the first piece that failed, if one did.
  using Piece = std::function<void(int worker, int piece)>;
  void RunPieces(int worker, int count, const Piece& piece) {
    Pieces pieces{&piece, count, 0, 0, nullptr};
    if (workers_ > 1 && count > 1) {
      {
        std::lock_guard lock(mutex_);
        pieces_.push_back(&pieces);
        StartWorkerUnlessIdle(count - 1);
      }
      for (int i = 1; i < count; ++i) wake_.notify_one();
    }
    for (;;) {
      int next = 0;
      {
        std::lock_guard lock(mutex_);
        if (pieces.next >= pieces.count) break;
        next = pieces.next++;
        if (pieces.next == pieces.count) std::erase(pieces_, &pieces);
      }
      RunPiece(worker, pieces, next);
    }
    std::unique_lock lock(mutex_);
    piecesEnded_.wait(lock, [&] { return pieces.running == 0; });
    if (pieces.error) std::rethrow_exception(pieces.error);
  }

  // Gives a slot from TakeNext back for filling.
  void Release(Slot* slot) {
    {
      std::lock_guard lock(mutex_);
      free_.push_back(EntryOf(slot));
    }
    freed_.notify_one();
  }

 private:
  struct Entry {
    Slot slot;
    bool done = true;
    std::exception_ptr error;
  };

  // The pieces of one slot's work.
  struct Pieces {
    const Piece* run;
    int count;
    int next = 0;     // the first not yet taken
    int running = 0;  // taken by other workers and not yet ended
    std::exception_ptr error;
  };

  void RunPiece(int worker, Pieces& pieces, int piece) {
    try {
      (*pieces.run)(worker, piece);
    } catch (...) {
      std::lock_guard lock(mutex_);
      if (!pieces.error) pieces.error = std::current_exception();
    }
  }

  // Starts another worker thread when fewer are idle than `waiting` items need (under the
  // lock). None once stopping: the destructor is joining the threads, and a slot still in work
  // that cuts pieces then runs them all itself.
  void StartWorkerUnlessIdle(int waiting) {
    if (!stopping_ && idle_ < waiting && static_cast<int>(threads_.size()) < workers_) {
      const int worker = static_cast<int>(threads_.size());
      threads_.emplace_back([this, worker] { WorkerLoop(worker); });
    }
  }

  Entry* EntryOf(Slot* slot) const {
    for (const auto& entry : entries_) {
      if (&entry->slot == slot) return entry.get();
    }
    std::terminate();  // not a slot of this pipeline
  }

  // Fills one free slot; false (with the slot free again) when reading has ended.
  bool FillOne(Entry* entry) {
    bool more = false;
    try {
      more = fill_(entry->slot);
    } catch (...) {
      std::lock_guard lock(mutex_);
      fillError_ = std::current_exception();
    }
    if (more) {
      Queue(entry);
      return true;
    }
    {
      std::lock_guard lock(mutex_);
      free_.push_back(entry);
      readingDone_ = true;
    }
    finished_.notify_all();
    return false;
  }

  // Reads into every free slot, as long as there is something to read.
  void FillOnCallersThread() {
    for (;;) {
      Entry* entry = nullptr;
      {
        std::lock_guard lock(mutex_);
        if (readingDone_ || free_.empty()) return;
        entry = free_.back();
        free_.pop_back();
      }
      if (!FillOne(entry)) return;
    }
  }

  void ReaderLoop() {
    for (;;) {
      Entry* entry = nullptr;
      {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return stopping_ || !free_.empty(); });
        if (stopping_) return;
        entry = free_.back();
        free_.pop_back();
      }
      if (!FillOne(entry)) return;
    }
  }

  void Queue(Entry* entry) {
    if (workers_ == 1) {
      Run(0, *entry);
      std::lock_guard lock(mutex_);
      entry->done = true;
      order_.push_back(entry);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      entry->done = false;
      order_.push_back(entry);
      pending_.push_back(entry);
      StartWorkerUnlessIdle(static_cast<int>(pending_.size()));
    }
    wake_.notify_one();
  }

  void Run(int worker, Entry& entry) {
    try {
      work_(worker, entry.slot);
    } catch (...) {
      entry.error = std::current_exception();
    }
  }

  void WorkerLoop(int worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !pieces_.empty() || !pending_.empty(); });
      --idle_;
      if (stopping_) return;
      // Pieces first: they hold up a slot that is already in work.
      if (!pieces_.empty()) {
        Pieces& pieces = *pieces_.front();
        const int piece = pieces.next++;
        if (pieces.next == pieces.count) pieces_.pop_front();
        ++pieces.running;
        lock.unlock();
        RunPiece(worker, pieces, piece);
        lock.lock();
        if (--pieces.running == 0) piecesEnded_.notify_all();
        continue;
      }
      Entry* entry = pending_.front();
      pending_.pop_front();
      lock.unlock();
      Run(worker, *entry);
      lock.lock();
      entry->done = true;
      if (entry == order_.front()) finished_.notify_all();
    }
  }

  Fill fill_;
  Work work_;
  const int workers_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::thread> threads_;  // workers; started by the reading thread
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable wake_;      // work queued, or stopping
  std::condition_variable finished_;  // the oldest slot done, or reading ended
  std::condition_variable freed_;     // a slot free again, or stopping
  std::condition_variable piecesEnded_;  // a piece taken by another worker ended
  std::vector<Entry*> free_;
  std::deque<Entry*> order_;    // read, oldest first, until taken back
  std::deque<Entry*> pending_;  // read and not yet picked up by a worker
  std::deque<Pieces*> pieces_;  // pieces of work in hand not all taken yet
  int idle_ = 0;                // workers waiting for work
  bool readingDone_ = false;
  std::exception_ptr fillError_;
  bool stopping_ = false;
};

}  // namespace vm
