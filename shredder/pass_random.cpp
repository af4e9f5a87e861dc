#include "shredder/pass_random.h"

#include <chrono>
#include <mutex>

namespace vm {
namespace {

std::mt19937_64& ProcessEngine() {
  static std::mt19937_64 engine(
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return engine;
}

std::mutex& ProcessEngineMutex() {
  static std::mutex mutex;
  return mutex;
}

uint64_t NextWorkerSeed() {
  std::lock_guard<std::mutex> lock(ProcessEngineMutex());
  return ProcessEngine()();
}

}  // namespace

TPassRandom::TPassRandom() : engine_(NextWorkerSeed()) {}

}  // namespace vm
