#include "gui/update_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/panel_frame.h"
#include "ui/controls.h"

namespace vm::gui {

UpdatePanel::UpdatePanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BackPanelUpdate"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new PanelFrame("PanelUpdateFrame", "LabelUpdateTitle");
  outer->addWidget(frame);
  QVBoxLayout* content = frame->content();

  auto* facts = new QGridLayout;
  facts->setHorizontalSpacing(16);
  facts->setVerticalSpacing(8);
  const auto info = [](const char* name) {
    auto* label = ui::Named(new QLabel, name);
    label->setProperty("role", "fieldLabel");
    return label;
  };
  currentVersion_ = ui::Named(new QLabel, "LabelUpdateCurrentVersion");
  availableVersion_ = ui::Named(new QLabel, "LabelUpdateAvailableVersion");
  availableSize_ = ui::Named(new QLabel, "LabelUpdateAvailableSize");
  offerInfo_ = {info("LabelUpdateAvailableVersionInfo"), info("LabelUpdateAvailableSizeInfo")};
  facts->addWidget(info("LabelUpdateCurrentVersionInfo"), 0, 0);
  facts->addWidget(currentVersion_, 0, 1);
  facts->addWidget(offerInfo_[0], 1, 0);
  facts->addWidget(availableVersion_, 1, 1);
  facts->addWidget(offerInfo_[1], 2, 0);
  facts->addWidget(availableSize_, 2, 1);
  facts->setColumnStretch(1, 1);
  content->addLayout(facts);
  content->addSpacing(8);
  channelNote_ = ui::Named(new QLabel, "LabelUpdateChannel");
  channelNote_->setWordWrap(true);
  content->addWidget(channelNote_);

  auto* downloadRow = new QHBoxLayout;
  download_ = ui::Named(new QPushButton, "ButtonUpdateDownload");
  download_->setProperty("role", "primary");
  download_->setMinimumWidth(110);
  download_->setAutoDefault(true);
  downloadRow->addWidget(download_);
  downloadRow->addStretch(1);
  content->addLayout(downloadRow);

  downloadLabel_ = ui::Named(new QLabel, "LabelUpdateDownload");
  progress_ = ui::Named(new QProgressBar, "ProgressBarUpdate");
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  downloadLabel_->setBuddy(progress_);
  cancel_ = ui::Named(new QPushButton, "ButtonUpdateCancel");
  cancel_->setAutoDefault(true);
  cancel_->setMinimumWidth(110);
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(progress_, 1);
  progressRow->addWidget(cancel_);
  content->addWidget(downloadLabel_);
  content->addLayout(progressRow);
  content->addStretch(1);

  checkAtStartup_ = ui::Named(new QCheckBox, "CheckBoxUpdateStartup");
  checkAtStartup_->setChecked(true);
  content->addWidget(checkAtStartup_);
}

void UpdatePanel::ShowInitialState(const QString& pendingText) {
  for (QLabel* value : {currentVersion_, availableVersion_, availableSize_}) {
    ui::SetText(value, pendingText);
  }
  download_->show();
  downloadLabel_->hide();
  progress_->hide();
  progress_->setValue(0);
  cancel_->hide();
  channelNote_->hide();
}

std::vector<QWidget*> UpdatePanel::offerControls() const {
  return {offerInfo_[0], availableVersion_, offerInfo_[1], availableSize_, checkAtStartup_};
}

}  // namespace vm::gui
