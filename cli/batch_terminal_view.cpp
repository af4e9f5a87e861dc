#include "cli/batch_terminal_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "cli/cli_language.h"
#include "cli/terminal_question.h"
#include "cli/usage.h"
#include "platform/file.h"
#include "platform/termination_signals.h"

namespace vm::cli {
namespace {

// "512 B", "3.4 KiB", "12.0 MiB", "1.5 GiB".
std::string ByteCount(double bytes) {
  static const char* const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  int unit = 0;
  while (bytes >= 1024 && unit < 4) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof(text), unit == 0 ? "%.0f %s" : "%.1f %s", bytes, kUnits[unit]);
  return text;
}

// "0:07", "12:30", "1:02:03".
std::string Duration(double seconds) {
  const long whole = std::lround(std::max(seconds, 0.0));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof(text), "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof(text), "%ld:%02ld", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

TerminalBatchView::TerminalBatchView(bool assumeYes, std::function<void()> cancel)
    : assumeYes_(assumeYes), cancel_(std::move(cancel)), bar_("") {}

TerminalBatchView::~TerminalBatchView() {
  bar_.Finish();
}

void TerminalBatchView::Line(const std::string& text) {
  if (text.empty() || text == lastLine_ || Quiet()) return;
  lastLine_ = text;
  bar_.Finish();
  std::printf("%s\n", TerminalText(text).c_str());
  std::fflush(stdout);
}

void TerminalBatchView::SetStatusText(const std::string& text, TStatusFit) {
  Line(text);
  // Only the status that WorkingOn announced goes on counting that file's bytes.
  if (!fileAnnounced_) file_.reset();
  fileAnnounced_ = false;
}

void TerminalBatchView::WorkingOn(const std::string& path) {
  file_.reset();
  // Only the bar shows the file's bytes.
  if (bar_.enabled()) {
    platform::File file = platform::File::OpenRead(path, false);
    const int64_t size = file ? file.Size() : -1;
    if (size > 0) file_ = FileInHand{size, std::chrono::steady_clock::now()};
  }
  fileAnnounced_ = true;
  rowsCounted_ = true;
}

std::string TerminalBatchView::BytesSuffix(double percent) const {
  const double total = static_cast<double>(file_->bytes);
  const double done = total * std::clamp(percent, 0.0, 100.0) / 100.0;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - file_->start).count();
  std::string rate = "--";
  std::string left = "--";
  // A rate measured over less than a moment says nothing yet.
  if (seconds >= 0.2 && done > 0) {
    rate = ByteCount(done / seconds) + "/s";
    left = Duration((total - done) * seconds / done);
  }
  const std::string row = RowSuffix();
  return Text("FileBytesProgress", {ByteCount(done), ByteCount(total), rate, left}) +
         (row.empty() ? "" : "  " + row);
}

void TerminalBatchView::SetSummaryText(const std::string& text) {
  // The window shows the summary again at each row; a terminal keeps what it printed.
  if (printedSummaries_.insert(text).second) Line(text);
}

void TerminalBatchView::SetFileProgress(int position, int maximum) {
  if (maximum <= 0 || !bar_.enabled()) return;
  const double percent = 100.0 * position / maximum;
  if (file_) {
    // The figures change all the time: redrawn a few times a second, and at the end.
    const auto now = std::chrono::steady_clock::now();
    if (position < maximum && now - lastDrawn_ < std::chrono::milliseconds(200)) return;
    lastDrawn_ = now;
    bar_.Update(percent, BytesSuffix(percent));
    return;
  }
  std::string suffix;
  if (rowsCounted_) {
    suffix = RowSuffix();  // shredding the row's file
  } else if (totalMaximum_ > 0) {
    // The archive mode's steps: the share of the whole run.
    suffix = Text("WholeRunShare", {std::to_string(100 * totalPosition_ / totalMaximum_)});
  }
  bar_.Update(percent, suffix);
}

std::string TerminalBatchView::RowSuffix() const {
  if (totalMaximum_ <= 0) return {};
  const int row = std::min(totalPosition_ + 1, totalMaximum_);
  return Text("RowOfRun", {std::to_string(row), std::to_string(totalMaximum_)});
}

void TerminalBatchView::SetTotalProgress(int position, int maximum) {
  totalPosition_ = position;
  totalMaximum_ = maximum;
}

void TerminalBatchView::EnableCancel(bool enabled) {
  cancelEnabled_ = enabled;
}

bool TerminalBatchView::Confirm(const std::string& text) {
  bar_.Finish();
  if (assumeYes_) {
    std::fprintf(stderr, "%s\n%s\n", QuestionToType(text).c_str(),
                 Text("ConfirmedByYesOption").c_str());
    return true;
  }
  const std::optional<bool> answer = AskOnTerminal(text, Text("OkCancelChoices"));
  if (!answer) {
    std::fprintf(stderr, "%s\n%s\n", QuestionToType(text).c_str(),
                 Text("CancelledWithoutTerminal").c_str());
    return false;
  }
  return *answer;
}

void TerminalBatchView::Warn(const std::string& text, bool) {
  bar_.Finish();
  std::fprintf(stderr, "%s\n", TerminalText(text).c_str());
}

bool TerminalBatchView::AskYesNo(const std::string& text) {
  bar_.Finish();
  // With --yes the answer is No: a Yes to "try again" could repeat for ever.
  if (!assumeYes_) {
    if (const std::optional<bool> answer = AskOnTerminal(text, Text("YesNoChoices")))
      return *answer;
  }
  std::fprintf(stderr, "%s\n%s\n", QuestionToType(text).c_str(), Text("AnsweredNo").c_str());
  return false;
}

void TerminalBatchView::RowPassedOver(const std::string& source, TPassedOver why) {
  bar_.Finish();
  const char* key = why == TPassedOver::kMissing        ? "MissingPassedOver"
                    : why == TPassedOver::kNotEncrypted ? "NotEncryptedPassedOver"
                                                        : "AlreadyEncryptedPassedOver";
  PrintError(Text(key, {source}));
}

void TerminalBatchView::Pump() {
  // A stop signal is the cancel button, pressed once cancelling is enabled.
  if (!cancelled_ && cancelEnabled_ && platform::CaughtTerminationSignal()) {
    cancelled_ = true;
    if (cancel_) cancel_();
  }
}

void TerminalBatchView::EndOfRun(const std::string&) {
  bar_.Finish();
}

void TerminalWarnings::Warn(const std::string& text, bool) {
  std::fprintf(stderr, "%s\n", TerminalText(text).c_str());
}

}  // namespace vm::cli
