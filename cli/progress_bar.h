// A one-line progress bar on standard error, drawn only when standard error is a terminal.
#pragma once

#include <cstdint>
#include <string>

namespace vm::cli {

class ProgressBar {
 public:
  explicit ProgressBar(std::string label);
  ~ProgressBar() { Finish(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Redraws the bar at `percent` (0..100) with an optional text after it (for example
  // "pass 2 of 7"). Repeated calls with the same figures draw nothing.
  void Update(double percent, const std::string& suffix = "");
  // For a run of unknown length: the bytes done so far instead of a bar.
  void UpdateBytes(int64_t bytes);
  // Ends the line; further updates start a new bar.
  void Finish();

  bool enabled() const { return enabled_; }

 private:
  std::string label_;
  bool enabled_;
  bool drawn_ = false;
  int lastTenths_ = -1;
  std::string lastSuffix_;
};

}  // namespace vm::cli
