#include "gui/progress_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "ui/message_box.h"
#include "ui/pump.h"
#include "ui/style.h"

namespace vm::gui {

ProgressPage::ProgressPage(const ProgressPageNames& names, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(names.page));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto* title = ui::Named(new QLabel, names.title);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.35);
  big.setBold(true);
  title->setFont(big);
  column->addWidget(title);
  column->addSpacing(14);

  status_ = ui::Named(new QLabel, names.status);
  status_->setProperty("role", "status");
  status_->setTextFormat(Qt::PlainText);
  status_->setMinimumWidth(100);
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  fileBar_ = ui::Named(new QProgressBar, names.fileBar);
  totalBar_ = ui::Named(new QProgressBar, names.totalBar);
  for (QProgressBar* bar : {fileBar_, totalBar_}) {
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setProperty("nameFromHint", true);
  }
  summary_ = ui::Named(new QLabel, names.summary);
  summary_->setProperty("role", "instruction");
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);
  summary_->setMinimumHeight(summary_->fontMetrics().lineSpacing() * 2 + 2);

  // The lines and bars lie on a card, as the panels' controls do.
  auto* card = ui::Named(new QWidget, "PanelProgressCard");
  card->setAttribute(Qt::WA_StyledBackground, true);
  card->setStyleSheet(
      QStringLiteral("#PanelProgressCard { background: #ffffff; border: 1px solid #c9d2dc; "
                     "border-radius: 8px; }"));
  auto* inner = new QVBoxLayout(card);
  inner->setContentsMargins(20, 18, 20, 16);
  inner->setSpacing(10);
  inner->addWidget(status_);
  inner->addWidget(fileBar_);
  inner->addSpacing(6);
  inner->addWidget(totalBar_);
  inner->addWidget(summary_);
  column->addWidget(card);
  column->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancel_ = ui::Named(new QPushButton, names.cancel);
  cancel_->setMinimumWidth(110);
  cancel_->setAutoDefault(true);
  buttons->addWidget(cancel_);
  column->addLayout(buttons);
}

void ProgressPage::SetCancelCaption(const QString& caption) {
  cancel_->setText(caption);
  cancel_->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
}

void ProgressPage::Prepare() {
  statusText_.clear();
  status_->clear();
  summary_->clear();
  fileBar_->setRange(0, 100);
  fileBar_->setValue(0);
  totalBar_->setRange(0, 100);
  totalBar_->setValue(0);
  cancel_->setEnabled(true);
  ui::SetRole(cancel_, "");
}

void ProgressPage::FitStatus() {
  int room = status_->contentsRect().width();
  QString shown = statusText_;
  switch (statusFit_) {
    case TStatusFit::kAsIs:
      break;
    case TStatusFit::kEllipsisLess10:
      room -= 10;
      [[fallthrough]];
    case TStatusFit::kEllipsis:
      // A path loses its middle, so its start and its file name stay readable.
      shown = status_->fontMetrics().elidedText(statusText_, Qt::ElideMiddle, std::max(room, 0));
      break;
  }
  ui::SetText(status_, shown);
  status_->setToolTip(shown == statusText_ ? QString() : statusText_);
  status_->setAccessibleName(statusText_);
}

void ProgressPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitStatus();
}

void ProgressPage::SetStatusText(const std::string& text, TStatusFit fit) {
  statusText_ = QString::fromStdString(text);
  statusFit_ = fit;
  FitStatus();
}

void ProgressPage::SetSummaryText(const std::string& text) {
  ui::SetText(summary_, ui::DisplayText(QString::fromStdString(text)));
}

void ProgressPage::SetFileProgress(int position, int maximum) {
  fileBar_->setRange(0, std::max(maximum, 1));
  fileBar_->setValue(std::clamp(position, 0, std::max(maximum, 1)));
}

void ProgressPage::SetTotalProgress(int position, int maximum) {
  totalBar_->setRange(0, std::max(maximum, 1));
  totalBar_->setValue(std::clamp(position, 0, std::max(maximum, 1)));
}

void ProgressPage::EnableCancel(bool enabled) {
  cancel_->setEnabled(enabled);
}

bool ProgressPage::Confirm(const std::string& text) {
  return ui::ConfirmOkCancel(window(), QString::fromStdString(text), language_);
}

void ProgressPage::Warn(const std::string& text, bool) {
  // Every box here is application-modal: nothing else of the window takes input meanwhile.
  ui::ShowWarning(window(), QString::fromStdString(text));
}

bool ProgressPage::AskYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Vaultmere"),
                  ui::DisplayText(QString::fromStdString(text)), QMessageBox::Yes | QMessageBox::No,
                  window());
  box.setTextFormat(Qt::PlainText);
  const bool german = language_ == ui::Language::kGerman;
  box.button(QMessageBox::Yes)->setText(german ? QStringLiteral("Ja") : QStringLiteral("Yes"));
  box.button(QMessageBox::No)->setText(german ? QStringLiteral("Nein") : QStringLiteral("No"));
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec() == QMessageBox::Yes;
}

void ProgressPage::Pump() {
  ui::PumpEvents();
}

void ProgressPage::EndOfRun(const std::string& cancelCaption) {
  SetCancelCaption(QString::fromStdString(cancelCaption));
  cancel_->setEnabled(true);
  // Starting over is what is left to do.
  ui::SetRole(cancel_, "primary");
}

}  // namespace vm::gui
