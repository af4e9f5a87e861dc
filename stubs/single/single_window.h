// The window of the single-file decryptor: password, destination folder, the two choices for
// after decryption, and a progress line. All decisions are the controller's.
#pragma once

#include <memory>

#include "stubs/common/stub_window.h"
#include "stubs/single/single_controller.h"
#include "ui/language.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vm::stubs {

class SingleWindow : public StubWindow, public SingleView {
  Q_OBJECT
 public:
  // `engine` must outlive the window.
  SingleWindow(SingleSetup setup, StubEngine& engine, QWidget* parent = nullptr);
  ~SingleWindow() override;

  SingleController& controller() { return *controller_; }

  // SingleView
  void Render(const SingleState& state) override;
  void ShowMessage(const std::string& text) override;
  bool ConfirmReplace(const std::string& outputPath) override;
  void Pump() override;
  void EndProgram() override;

 private:
  bool AllowClose() override;
  void BuildControls();
  void BrowseForFolder();

  // The width of the window's text column: the client width less the margins.
  static constexpr int kTextWidth = 349 - 2 * 16;

  ui::Language language_;
  QLabel* labelSettingsInfo_;
  QLabel* labelFileName_;
  QLabel* labelDecryptionPassword_;
  QLineEdit* editPassword_;
  QLabel* labelTargetFolder_;
  QLineEdit* comboEditDecryptOutput_;
  QPushButton* bitBtnDecryptOutput_;
  QCheckBox* checkBoxDecryptionOpen_;
  QCheckBox* checkBoxDecryptionDeleteAfter_;
  QLabel* labelStatus_;
  QProgressBar* progressBarDecrypt_;
  QPushButton* buttonDecryption_;
  std::unique_ptr<SingleController> controller_;
};

}  // namespace vm::stubs
