// A wizard's progress page as the batches see it: the status and summary lines, the two bars
// and the cancel button, message boxes titled "Vaultmere", and the owner's event pump.
#pragma once

#include <windows.h>

#include <functional>

#include "app/batch_view.h"

namespace vm::win32 {

struct ProgressControls {
  int status, summary, fileBar, totalBar, cancel;
};

class ProgressView : public TBatchView {
 public:
  ProgressView(HWND window, ProgressControls ids, std::function<void()> pump)
      : window_(window), ids_(ids), pump_(std::move(pump)) {}

  // Empty lines, empty bars, the cancel button enabled: the state before a run.
  void Prepare();
  void SetCancelCaption(const std::string& caption);

  void SetStatusText(const std::string& text, TStatusFit fit) override;
  void SetSummaryText(const std::string& text) override;
  void SetFileProgress(int position, int maximum) override;
  void SetTotalProgress(int position, int maximum) override;
  void EnableCancel(bool enabled) override;
  bool Confirm(const std::string& text) override;
  void Warn(const std::string& text, bool systemModal) override;
  bool AskYesNo(const std::string& text) override;
  void Pump() override { pump_(); }
  void EndOfRun(const std::string& cancelCaption) override;

 private:
  HWND Item(int id) const { return GetDlgItem(window_, id); }

  HWND window_;
  ProgressControls ids_;
  std::function<void()> pump_;
};

// A message box of the window titled "Vaultmere"; its answer.
int ShowMessage(HWND owner, const std::string& text, UINT flags);

}  // namespace vm::win32
