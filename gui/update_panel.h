// The Update panel (BackPanelUpdate): the installed and the available version, the download
// size, the download button with its progress, and the choice to look for a new version at
// every start. This class builds the controls with their initial state; the update check fills
// them through the accessors.
#pragma once

#include <QWidget>
#include <vector>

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
  // Shown instead of the offer in a build without an update channel.
  QLabel* channelNote() const { return channelNote_; }
  // What only a build with an update channel shows: the offered version and size with their
  // captions, and the start-up check.
  std::vector<QWidget*> offerControls() const;

  // The controls as the panel first shows them: the three values "Wird ermittelt..." (the
  // current language's text `pendingText`), the download button shown, the download line, its
  // bar, its cancel button and the channel note hidden.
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
  QLabel* channelNote_;
  std::vector<QWidget*> offerInfo_;
};

}  // namespace vm::gui
