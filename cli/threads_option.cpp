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

bool TakeThreadsOption(std::vector<std::string>& args) {
  std::string value;
  if (!args.empty() && args.front().rfind("--threads=", 0) == 0) {
    value = args.front().substr(10);
    args.erase(args.begin());
  } else if (!args.empty() && args.front() == "--threads") {
    if (args.size() < 2) {
      args.erase(args.begin());
      return false;
    }
    value = args[1];
    args.erase(args.begin(), args.begin() + 2);
  } else {
    platform::SettingsStore store;
    ECLSetThreads(platform::AppSettings(store).Threads().value_or(0));
    return true;
  }
  int threads = 0;
  if (!ParseThreads(value, &threads)) return false;
  ECLSetThreads(threads);
  return true;
}

}  // namespace vm::cli
