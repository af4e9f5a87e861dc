#include "cli/threads_option.h"

#include <charconv>

#include "container/pipeline_threads.h"
#include "platform/settings_store.h"

namespace vm::cli {
namespace {

bool ParseThreads(const std::string& text, int* threads) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, *threads);
  return error == std::errc() && at == end && *threads >= 0 && *threads <= kMaxPipelineThreads;
}

}  // namespace

bool SetThreadsFromOption(const std::optional<std::string>& value) {
  int threads = 0;
  if (!value) {
    platform::SettingsStore store;
    threads = platform::AppSettings(store).Threads().value_or(0);
  } else if (!ParseThreads(*value, &threads)) {
    return false;
  }
  ECLSetThreads(threads);
  return true;
}

}  // namespace vm::cli
