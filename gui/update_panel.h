// The Update panel (BackPanelUpdate): the installed and the available version, the download
// size, the download button with its progress, and the choice to look for a new version at
// every start. This class builds the controls with their initial state; the update check fills
// them through the accessors.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vm::gui {

class UpdatePanel : public QWidget {
  Q_OBJECT
 public:
  explicit UpdatePanel(QWidget* parent = nullptr);

  QLabel* currentVersion() const { return currentVersion_; }
  QLabel* availableVersion() const { return availableVersion_; }
  QLabel* availableSize() const { return availableSize_; }
  QPushButton* downloadButton() const { return download_; }
  QLabel* downloadLabel() const { return downloadLabel_; }
  QProgressBar* downloadProgress() const { return progress_; }
  QPushButton* cancelButton() const { return cancel_; }
  QCheckBox* checkAtStartup() const { return checkAtStartup_; }

  // The controls as the panel first shows them: the three values "Wird ermittelt..." (the
  // current language's text `pendingText`), the download button shown, the download line, its
  // bar and its cancel button hidden.
  void ShowInitialState(const QString& pendingText);

 private:
  QLabel* currentVersion_;
  QLabel* availableVersion_;
  QLabel* availableSize_;
  QPushButton* download_;
  QLabel* downloadLabel_;
  QProgressBar* progress_;
  QPushButton* cancel_;
  QCheckBox* checkAtStartup_;
};

}  // namespace vm::gui
