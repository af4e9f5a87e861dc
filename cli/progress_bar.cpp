#include "cli/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/usage.h"
#include "platform/terminal.h"

namespace vm::cli {

ProgressBar::ProgressBar(std::string label)
    : label_(std::move(label)),
      enabled_(platform::IsTerminal(platform::StandardStream::kError) && !Quiet()) {}

void ProgressBar::Update(double percent, const std::string& suffix) {
  if (!enabled_) return;
  percent = std::clamp(percent, 0.0, 100.0);
  const int tenths = static_cast<int>(std::lround(percent * 10));
  if (drawn_ && tenths == lastTenths_ && suffix == lastSuffix_) return;
  lastTenths_ = tenths;
  lastSuffix_ = suffix;
  constexpr int kWidth = 30;
  const int filled = tenths * kWidth / 1000;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kWidth - filled), '.');
  std::fprintf(stderr, "\r%s [%s] %5.1f%%%s%s\033[K", label_.c_str(), bar.c_str(), tenths / 10.0,
               suffix.empty() ? "" : "  ", suffix.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::UpdateBytes(int64_t bytes) {
  if (!enabled_) return;
  const int mebibytes = static_cast<int>(bytes >> 20);
  if (drawn_ && mebibytes == lastTenths_) return;
  lastTenths_ = mebibytes;
  std::fprintf(stderr, "\r%s %.1f MiB\033[K", label_.c_str(), bytes / 1048576.0);
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Finish() {
  if (enabled_ && drawn_) {
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
  drawn_ = false;
  lastTenths_ = -1;
}

}  // namespace vm::cli
