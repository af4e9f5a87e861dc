// For tests: records the ranges marked through SecretMemory while an object of it lives.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "base/secret_memory.h"

namespace vm::testing {

class SecretMemoryRecorder {
 public:
  SecretMemoryRecorder() {
    Ranges().clear();
    SecretMemory::Install(&Add, &Remove);
  }
  ~SecretMemoryRecorder() { SecretMemory::Install(&Ignore, &Ignore); }
  SecretMemoryRecorder(const SecretMemoryRecorder&) = delete;
  SecretMemoryRecorder& operator=(const SecretMemoryRecorder&) = delete;

  // Whether one marked range holds all of [data, data + size).
  bool Marked(const void* data, std::size_t size) const {
    std::lock_guard lock(Mutex());
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    for (const auto& [range, count] : Ranges()) {
      if (count > 0 && range.first <= begin && begin + size <= range.first + range.second) {
        return true;
      }
    }
    return false;
  }
  // Ranges marked and not yet released.
  int Outstanding() const {
    std::lock_guard lock(Mutex());
    int total = 0;
    for (const auto& entry : Ranges()) total += entry.second;
    return total;
  }

 private:
  using Range = std::pair<std::uintptr_t, std::size_t>;
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::map<Range, int>& Ranges() {
    static std::map<Range, int> ranges;
    return ranges;
  }
  static void Add(const void* data, std::size_t size) {
    std::lock_guard lock(Mutex());
    ++Ranges()[{reinterpret_cast<std::uintptr_t>(data), size}];
  }
  static void Remove(const void* data, std::size_t size) {
    std::lock_guard lock(Mutex());
    const auto found = Ranges().find({reinterpret_cast<std::uintptr_t>(data), size});
    if (found != Ranges().end() && --found->second == 0) Ranges().erase(found);
  }
  static void Ignore(const void*, std::size_t) {}
};

}  // namespace vm::testing
