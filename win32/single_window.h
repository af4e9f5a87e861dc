// The Windows window of the single-file decryptor over its controller: password, destination
// folder, the two choices for after decryption, and a progress line.
#pragma once

#include <memory>

#include "stubs/single/single_controller.h"
#include "win32/stub_window.h"

namespace vm::win32 {

class SingleWindow : public StubWindow, public stubs::SingleView {
 public:
  // `engine` must outlive the window.
  SingleWindow(stubs::SingleSetup setup, stubs::StubEngine& engine);
  ~SingleWindow() override;

  // SingleView
  void Render(const stubs::SingleState& state) override;
  void ShowMessage(const std::string& text) override;
  bool ConfirmReplace(const std::string& outputPath) override;
  void Pump() override { StubWindow::Pump(); }
  void EndProgram() override { End(); }

 private:
  void OnCommand(int id, int code) override;
  bool AllowClose() override { return controller_->RequestClose(); }

  std::unique_ptr<stubs::SingleController> controller_;
  bool rendering_ = false;
};

}  // namespace vm::win32
