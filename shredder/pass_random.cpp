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

}  // namespace

TPassRandom::TPassRandom() {
  std::lock_guard<std::mutex> lock(ProcessEngineMutex());
  engine_.seed(static_cast<std::mt19937::result_type>(ProcessEngine()()));
}

}  // namespace vm
