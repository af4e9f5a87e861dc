// Work on whole items spread over worker threads and handed back in the order it was queued.
// The caller fills free slots (reading), queues them, and takes finished slots back strictly in
// queue order (writing), so everything the caller does stays on its own thread and in order. A
// bounded number of slots keeps the memory in use fixed. With one worker there is no thread:
// each queued slot is worked on at once on the caller's thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vm {

template <typename Slot>
class OrderedPipeline {
 public:
  // `work(worker, slot)` runs on worker number `worker` (0 to workers - 1); an exception it
  // raises is raised again by TakeNext for that slot. `slots` is at least `workers`.
  using Work = std::function<void(int worker, Slot& slot)>;

  // The worker threads start as queued work finds none of them idle, so a short run starts
  // only as many as it has slots to give them.
  OrderedPipeline(int workers, int slots, Work work)
      : work_(std::move(work)), workers_(std::max(workers, 1)) {
    slots = std::max(slots, workers_);
    for (int i = 0; i < slots; ++i) {
      entries_.push_back(std::make_unique<Entry>());
      free_.push_back(entries_.back().get());
    }
  }

  // Lets the workers finish the slot in hand, drops what is still queued and waits for them.
  ~OrderedPipeline() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      pending_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  OrderedPipeline(const OrderedPipeline&) = delete;
  OrderedPipeline& operator=(const OrderedPipeline&) = delete;

  // A slot to fill, or null when every slot is queued or not yet taken back.
  Slot* FreeSlot() {
    std::lock_guard lock(mutex_);
    if (free_.empty()) return nullptr;
    Entry* entry = free_.back();
    free_.pop_back();
    return &entry->slot;
  }

  // Queues a slot from FreeSlot for work; it comes back from TakeNext after every slot queued
  // before it.
  void Queue(Slot* slot) {
    Entry* entry = EntryOf(slot);
    if (workers_ == 1) {
      Run(0, *entry);
      entry->done = true;
      order_.push_back(entry);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      entry->done = false;
      order_.push_back(entry);
      pending_.push_back(entry);
      if (idle_ < static_cast<int>(pending_.size()) &&
          static_cast<int>(threads_.size()) < workers_) {
        const int worker = static_cast<int>(threads_.size());
        threads_.emplace_back([this, worker] { WorkerLoop(worker); });
      }
    }
    wake_.notify_one();
  }

  // Waits for the oldest queued slot and hands it back, or null when nothing is queued. Raises
  // the slot's exception instead when its work failed (the slot is then free again).
  Slot* TakeNext() {
    std::unique_lock lock(mutex_);
    if (order_.empty()) return nullptr;
    Entry* entry = order_.front();
    finished_.wait(lock, [entry] { return entry->done; });
    order_.pop_front();
    if (entry->error) {
      std::exception_ptr error = std::move(entry->error);
      entry->error = nullptr;
      free_.push_back(entry);
      std::rethrow_exception(error);
    }
    return &entry->slot;
  }

  // Gives a slot from TakeNext back for filling.
  void Release(Slot* slot) {
    std::lock_guard lock(mutex_);
    free_.push_back(EntryOf(slot));
  }

 private:
  struct Entry {
    Slot slot;
    bool done = true;
    std::exception_ptr error;
  };

  Entry* EntryOf(Slot* slot) const {
    for (const auto& entry : entries_) {
      if (&entry->slot == slot) return entry.get();
    }
    std::terminate();  // not a slot of this pipeline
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
      wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
      --idle_;
      if (stopping_) return;
      Entry* entry = pending_.front();
      pending_.pop_front();
      lock.unlock();
      Run(worker, *entry);
      lock.lock();
      entry->done = true;
      finished_.notify_all();
    }
  }

  Work work_;
  const int workers_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::vector<Entry*> free_;
  std::deque<Entry*> order_;    // queued, oldest first, until taken back
  std::deque<Entry*> pending_;  // queued and not yet picked up by a worker
  int idle_ = 0;                // workers waiting for work
  bool stopping_ = false;
};

}  // namespace vm
