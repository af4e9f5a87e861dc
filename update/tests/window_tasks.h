// Test support: the window's thread of a test. Tasks posted from any thread wait until the test
// runs them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "update/winhttp_update_transfers_win32.h"

namespace vm::update::testing {

class WindowTasks {
 public:
  PostToWindow Post() {
    return [state = state_](std::function<void()> task) {
      const std::lock_guard<std::mutex> lock(state->mutex);
      state->tasks.push_back(std::move(task));
      state->ready.notify_one();
    };
  }

  // Runs the tasks as they come until `done` holds; false when it did not within `limit`.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      std::unique_lock<std::mutex> lock(state_->mutex);
      if (!state_->ready.wait_until(lock, end, [&] { return !state_->tasks.empty(); })) {
        return false;
      }
      std::function<void()> task = std::move(state_->tasks.front());
      state_->tasks.pop_front();
      lock.unlock();
      task();
    }
    return true;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> tasks;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace vm::update::testing
