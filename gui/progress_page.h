// The progress page of a wizard (BackPanelEncryption4, BackPanelDecryption4), which is the view
// of its batch: the status line, the summary line, the file and total bars and the cancel
// button. It holds no logic of the run: the batch tells it what to show.
#pragma once

#include <QWidget>

#include "app/batch_view.h"
#include "ui/language.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vm::gui {

// The object names of one progress page's controls.
struct ProgressPageNames {
  const char* page;
  const char* title;
  const char* status;
  const char* summary;
  const char* fileBar;
  const char* totalBar;
  const char* cancel;
};

class ProgressPage : public QWidget, public TBatchView {
  Q_OBJECT
 public:
  ProgressPage(const ProgressPageNames& names, QWidget* parent = nullptr);

  QPushButton* cancelButton() const { return cancel_; }
  // The language of the buttons of the message boxes.
  void SetBoxLanguage(ui::Language language) { language_ = language; }
  // A new run: both lines empty, both bars at 0, the cancel button enabled.
  void Prepare();
  void SetCancelCaption(const QString& caption);

  // TBatchView
  void SetStatusText(const std::string& text, TStatusFit fit) override;
  void SetSummaryText(const std::string& text) override;
  void SetFileProgress(int position, int maximum) override;
  void SetTotalProgress(int position, int maximum) override;
  void EnableCancel(bool enabled) override;
  bool Confirm(const std::string& text) override;
  void Warn(const std::string& text, bool systemModal) override;
  bool AskYesNo(const std::string& text) override;
  void Pump() override;
  void EndOfRun(const std::string& cancelCaption) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitStatus();

  QLabel* status_;
  QLabel* summary_;
  QProgressBar* fileBar_;
  QProgressBar* totalBar_;
  QPushButton* cancel_;
  QString statusText_;
  TStatusFit statusFit_ = TStatusFit::kAsIs;
  ui::Language language_ = ui::Language::kGerman;
};

}  // namespace vm::gui
