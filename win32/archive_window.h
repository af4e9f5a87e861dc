// The Windows window of the archive program over its controller: the password and the panel
// first, then the list of the archive's entries with check boxes, the destination folder and
// the two extraction choices.
#pragma once

#include <memory>
#include <vector>

#include "stubs/archive/archive_controller.h"
#include "win32/stub_window.h"

namespace vm::win32 {

class ArchiveWindow : public StubWindow, public stubs::ArchiveView {
 public:
  // `engine` must outlive the window.
  ArchiveWindow(stubs::ArchiveSetup setup, stubs::StubEngine& engine);
  ~ArchiveWindow() override;

  // ArchiveView
  void Render(const stubs::ArchiveState& state) override;
  void ShowMessage(const std::string& text) override { ShowWarning(text); }
  void Pump() override { StubWindow::Pump(); }
  void Beep() override { MessageBeep(MB_OK); }
  void FocusPassword() override;
  void EndProgram() override { End(); }

 private:
  void OnCommand(int id, int code) override;
  LRESULT OnNotify(NMHDR* header) override;
  bool AllowClose() override { return controller_->RequestClose(); }
  COLORREF TextColor(int id) const override;
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  void RenderRows(const stubs::ArchiveState& state);
  void ShowMenu(LPARAM at);
  std::vector<int> HighlightedRows() const;

  std::unique_ptr<stubs::ArchiveController> controller_;
  std::string instruction_;
  int renderedRowsGeneration_ = -1;
  bool passwordRed_ = false;
  bool panelStatusRed_ = false;
  bool panelVisible_ = true;
  bool rendering_ = false;
};

}  // namespace vm::win32
