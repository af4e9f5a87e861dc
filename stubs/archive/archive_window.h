// The window of the archive program: the password and Show content, then the archive's
// entries with check marks, the destination and the extraction. All decisions are the
// controller's.
#pragma once

#include <memory>

#include "stubs/archive/archive_controller.h"
#include "stubs/common/stub_window.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace vm::stubs {

class ArchiveWindow : public StubWindow, public ArchiveView {
  Q_OBJECT
 public:
  // `engine` must outlive the window.
  ArchiveWindow(ArchiveSetup setup, StubEngine& engine, QWidget* parent = nullptr);
  ~ArchiveWindow() override;

  ArchiveController& controller() { return *controller_; }

  // ArchiveView
  void Render(const ArchiveState& state) override;
  void ShowMessage(const std::string& text) override;
  void Pump() override;
  void Beep() override;
  void FocusPassword() override;
  void EndProgram() override;

 private:
  bool AllowClose() override;
  void BuildControls();
  QWidget* BuildPanel();
  QWidget* BuildListing();
  void RenderRows(const ArchiveState& state);
  std::vector<int> HighlightedRows() const;
  void BrowseForFolder();

  QLabel* labelSettingsInfo_;
  QLabel* labelDecryptionPassword_;
  QLineEdit* editPassword_;
  QPushButton* buttonShow_;
  QStackedWidget* pages_;
  QFrame* panelShow_;
  QLabel* labelShow_;
  QProgressBar* progressBarDecryptShow_;
  QLabel* labelLink_;
  QWidget* listing_;
  QTreeWidget* listViewFiles_;
  QMenu* popupMenuExtract_;
  QLabel* labelTargetFolder_;
  QLineEdit* comboEditDecryptOutput_;
  QPushButton* bitBtnDecryptOutput_;
  QCheckBox* checkBoxKeepStructure_;
  QCheckBox* checkBoxReplace_;
  QLabel* labelStatus_;
  QProgressBar* progressBarDecrypt_;
  QPushButton* buttonDecryption_;
  std::unique_ptr<ArchiveController> controller_;
  int renderedRowsGeneration_ = -1;
};

}  // namespace vm::stubs
