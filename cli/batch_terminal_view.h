// The batches' view on a terminal: status and summary texts as lines on standard output (each
// summary once), the progress as one updating line on standard error when that is a terminal
// (bytes done of the file's, the rate and the time left), confirmations asked on the terminal,
// and a stop signal (Ctrl-C, SIGTERM, SIGHUP) as the cancel button.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/batch_view.h"
#include "app/wizard_view.h"
#include "cli/progress_bar.h"

namespace vm::cli {

// What the engine beneath the wizards warns of (a job that cannot be read or saved), as lines
// on standard error.
class TerminalWarnings : public WizardView {
 public:
  void Warn(const std::string& text, bool systemModal) override;
};

class TerminalBatchView : public TBatchView {
 public:
  // `assumeYes` answers OK to every confirmation. Without it, confirmations are asked on the
  // controlling terminal, and count as Cancel when there is none. `cancel` is what a stop signal
  // does once cancelling is enabled (at once, or as soon as it is enabled again).
  TerminalBatchView(bool assumeYes, std::function<void()> cancel);
  ~TerminalBatchView() override;
  TerminalBatchView(const TerminalBatchView&) = delete;
  TerminalBatchView& operator=(const TerminalBatchView&) = delete;

  void SetStatusText(const std::string& text, TStatusFit fit) override;
  void SetSummaryText(const std::string& text) override;
  void SetFileProgress(int position, int maximum) override;
  void SetTotalProgress(int position, int maximum) override;
  void EnableCancel(bool enabled) override;
  bool Confirm(const std::string& text) override;
  void Warn(const std::string& text, bool systemModal) override;
  bool AskYesNo(const std::string& text) override;
  void RowPassedOver(const std::string& source, TPassedOver why) override;
  void WorkingOn(const std::string& path) override;
  void Pump() override;
  void EndOfRun(const std::string& cancelCaption) override;

 private:
  // The file whose bytes the bar counts, and when its count began.
  struct FileInHand {
    int64_t bytes;
    std::chrono::steady_clock::time_point start;
  };

  void Line(const std::string& text);
  // After the bar: bytes done of the file's, the rate, the time left, and the row in hand.
  std::string BytesSuffix(double percent) const;
  // Which row of the per-file modes is in hand ("file 2 of 5").
  std::string RowSuffix() const;

  bool assumeYes_;
  std::function<void()> cancel_;
  ProgressBar bar_;
  std::string lastLine_;
  std::set<std::string> printedSummaries_;
  int totalPosition_ = 0;
  int totalMaximum_ = 0;
  bool cancelEnabled_ = true;
  bool cancelled_ = false;
  std::optional<FileInHand> file_;
  bool fileAnnounced_ = false;
  bool rowsCounted_ = false;  // a per-file mode: its rows are what the run counts
  std::chrono::steady_clock::time_point lastDrawn_;
};

}  // namespace vm::cli
