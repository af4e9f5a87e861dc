// The window of the single-file decryptor: password, destination folder, the two choices for
// after decryption, and a progress line. All decisions are the controller's.
#pragma once

#include <memory>

#include "stubs/single/single_controller.h"
#include "ui/frameless_window.h"
#include "ui/language.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vm::stubs {

class SingleWindow : public ui::FramelessWindow, public SingleView {
  Q_OBJECT
 public:
  // `engine` must outlive the window.
  SingleWindow(SingleSetup setup, StubEngine& engine, QWidget* parent = nullptr);
  ~SingleWindow() override;

  SingleController& controller() { return *controller_; }

  // SingleView
  void Render(const SingleState& state) override;
  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  void Pump() override;
  void EndProgram() override;

  // True once the program has ended itself (after opening the file or through a close).
  bool ended() const { return ended_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BrowseForFolder();

  ui::Language language_;
  QLabel* labelSettingsInfo_;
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
  bool ended_ = false;
};

}  // namespace vm::stubs
