#include "cli/batch_terminal_view.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <sstream>

#include "cli/cli_language.h"
#include "cli/terminal_question.h"
#include "cli/usage.h"
#include "platform/termination_signals.h"

namespace vm::cli {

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
}

void TerminalBatchView::SetSummaryText(const std::string& text) {
  // The window shows the summary again at each row; a terminal keeps what it printed.
  if (printedSummaries_.insert(text).second) Line(text);
}

void TerminalBatchView::SetFileProgress(int position, int maximum) {
  if (maximum <= 0) return;
  std::string suffix;
  if (totalMaximum_ > 0) {
    // The share of the whole run: rows in the per-file modes, steps in the archive mode.
    suffix = Text("WholeRunShare", {std::to_string(100 * totalPosition_ / totalMaximum_)});
  }
  bar_.Update(100.0 * position / maximum, suffix);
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
