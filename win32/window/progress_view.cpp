#include "win32/window/progress_view.h"

#include <commctrl.h>

#include "platform/wide_path.h"

namespace vm::win32 {

namespace {

void SetBar(HWND bar, int position, int maximum) {
  SendMessageW(bar, PBM_SETRANGE32, 0, maximum > 0 ? maximum : 1);
  SendMessageW(bar, PBM_SETPOS, WPARAM(position), 0);
}

}  // namespace

int ShowMessage(HWND owner, const std::string& text, UINT flags) {
  return MessageBoxW(owner, platform::Utf8ToWide(text).c_str(), L"Vaultmere", flags);
}

void ProgressView::Prepare() {
  SetWindowTextW(Item(ids_.status), L"");
  SetWindowTextW(Item(ids_.summary), L"");
  SetBar(Item(ids_.fileBar), 0, 100);
  SetBar(Item(ids_.totalBar), 0, 100);
  EnableWindow(Item(ids_.cancel), TRUE);
}

void ProgressView::SetCancelCaption(const std::string& caption) {
  SetWindowTextW(Item(ids_.cancel), platform::Utf8ToWide(caption).c_str());
}

void ProgressView::SetStatusText(const std::string& text, TStatusFit fit) {
  // A path too long for the line is shortened in its middle by the control itself.
  HWND line = Item(ids_.status);
  LONG_PTR style = GetWindowLongPtrW(line, GWL_STYLE) & ~LONG_PTR(SS_ELLIPSISMASK);
  if (fit != TStatusFit::kAsIs) style |= SS_PATHELLIPSIS;
  SetWindowLongPtrW(line, GWL_STYLE, style);
  SetWindowTextW(line, platform::Utf8ToWide(text).c_str());
}

void ProgressView::SetSummaryText(const std::string& text) {
  SetWindowTextW(Item(ids_.summary), platform::Utf8ToWide(text).c_str());
}

void ProgressView::SetFileProgress(int position, int maximum) {
  SetBar(Item(ids_.fileBar), position, maximum);
}

void ProgressView::SetTotalProgress(int position, int maximum) {
  SetBar(Item(ids_.totalBar), position, maximum);
}

void ProgressView::EnableCancel(bool enabled) {
  EnableWindow(Item(ids_.cancel), enabled);
}

bool ProgressView::Confirm(const std::string& text) {
  return ShowMessage(window_, text, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

void ProgressView::Warn(const std::string& text, bool systemModal) {
  ShowMessage(window_, text, MB_OK | MB_ICONWARNING | (systemModal ? MB_SYSTEMMODAL : 0));
}

bool ProgressView::AskYesNo(const std::string& text) {
  return ShowMessage(window_, text, MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDYES;
}

void ProgressView::EndOfRun(const std::string& cancelCaption) {
  SetCancelCaption(cancelCaption);
  EnableWindow(Item(ids_.cancel), TRUE);
}

}  // namespace vm::win32
