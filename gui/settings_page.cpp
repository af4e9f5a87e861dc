#include "gui/settings_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <vector>

#include "gui/panel_frame.h"
#include "platform/settings_store.h"
#include "ui/controls.h"

namespace vm::gui {

SettingsPage::SettingsPage(SettingsPanel& panel, platform::AppSettings& settings, QWidget* parent)
    : QWidget(parent), panel_(panel), settings_(settings) {
  setObjectName(QStringLiteral("BackPanelSettings"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new PanelFrame("PanelSettingsFrame", "LabelSettingsTitle");
  outer->addWidget(frame);
  QVBoxLayout* content = frame->content();

  content->addWidget(MakeGroupCaption("LabelSettingsCompression"));
  auto* methods = new QHBoxLayout;
  methods->setSpacing(22);
  const char* methodNames[] = {"CheckBoxZlib", "CheckBoxBzip", "CheckBoxPpm", "CheckBoxNone"};
  for (int i = 0; i < 4; ++i) {
    compression_[i] = ui::Named(new QCheckBox, methodNames[i]);
    methods->addWidget(compression_[i]);
    ChooseBy(compression_[i], [this, i] { SelectCompression(i); });
  }
  methods->addStretch(1);
  content->addLayout(methods);

  QLabel* priorityCaption = MakeGroupCaption("LabelSettingsPriority");
  content->addWidget(priorityCaption);
  priority_ = ui::Named(new QSlider(Qt::Horizontal), "TrackBarSettingsPriority");
  // The track bar has no caption of its own: a screen reader names it by the group's.
  priorityCaption->setBuddy(priority_);
  priority_->setRange(0, 2);
  priority_->setPageStep(1);
  priority_->setTickPosition(QSlider::TicksBelow);
  priority_->setTickInterval(1);
  priority_->setFixedWidth(300);
  auto* scale = new QGridLayout;
  scale->setContentsMargins(0, 0, 0, 0);
  scale->addWidget(priority_, 0, 0, 1, 3);
  scale->addWidget(ui::Named(new QLabel, "LabelSettingsPrioritySpeed"), 1, 0, Qt::AlignLeft);
  scale->addWidget(ui::Named(new QLabel, "LabelSettingsPriorityNormal"), 1, 1, Qt::AlignHCenter);
  scale->addWidget(ui::Named(new QLabel, "LabelSettingsPrioritySize"), 1, 2, Qt::AlignRight);
  auto* scaleRow = new QHBoxLayout;
  scaleRow->addLayout(scale);
  scaleRow->addStretch(1);
  content->addLayout(scaleRow);
  connect(priority_, &QSlider::valueChanged, this,
          [this](int value) { panel_.SetPriority(value); });

  content->addWidget(MakeGroupCaption("LabelSettingsDeletion"));
  auto* deletions = new QHBoxLayout;
  deletions->setSpacing(22);
  const char* deletionNames[] = {"CheckBoxGermanStandard", "CheckBoxDOD", "CheckBoxGutmann"};
  for (int i = 0; i < 3; ++i) {
    deletion_[i] = ui::Named(new QCheckBox, deletionNames[i]);
    deletions->addWidget(deletion_[i]);
    ChooseBy(deletion_[i], [this, i] { SelectDeletion(i); });
  }
  deletions->addStretch(1);
  content->addLayout(deletions);
  verify_ = ui::Named(new QCheckBox, "CheckBoxVerifyBeforeShred");
  content->addSpacing(4);
  content->addWidget(verify_);
  connect(verify_, &QCheckBox::toggled, this, [this](bool on) { panel_.SetVerifyBeforeShred(on); });

  content->addWidget(MakeGroupCaption("LabelSettingsFormat"));
  auto* formats = new QHBoxLayout;
  formats->setSpacing(22);
  const char* formatNames[] = {"CheckBoxFormat1", "CheckBoxFormat2"};
  for (int i = 0; i < 2; ++i) {
    format_[i] = ui::Named(new QCheckBox, formatNames[i]);
    formats->addWidget(format_[i]);
    ChooseBy(format_[i], [this, i] { SelectFormat(i + 1); });
  }
  formats->addStretch(1);
  content->addLayout(formats);
  auto* formatNote = ui::Named(new QLabel, "LabelSettingsFormatNote");
  formatNote->setWordWrap(true);
  content->addWidget(formatNote);

  content->addWidget(MakeGroupCaption("LabelSettingsSfxTarget"));
  auto* targets = new QHBoxLayout;
  targets->setSpacing(22);
  const char* targetNames[] = {"CheckBoxSfxTargetLinux", "CheckBoxSfxTargetWindows"};
  for (int i = 0; i < 2; ++i) {
    target_[i] = ui::Named(new QCheckBox, targetNames[i]);
    targets->addWidget(target_[i]);
    ChooseBy(target_[i],
             [this, i] { SelectTarget(i == 0 ? SfxTarget::kLinux : SfxTarget::kWindows); });
  }
  targets->addStretch(1);
  content->addLayout(targets);
  content->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  apply_ = ui::Named(new QPushButton, "ButtonSettingsApply");
  apply_->setProperty("role", "primary");
  cancel_ = ui::Named(new QPushButton, "ButtonSettingsCancel");
  for (QPushButton* b : {apply_, cancel_}) {
    b->setMinimumWidth(110);
    b->setAutoDefault(true);
  }
  frame->SetDefaultButton(apply_);
  buttons->addWidget(apply_);
  buttons->addWidget(cancel_);
  content->addLayout(buttons);

  connect(apply_, &QPushButton::clicked, this, [this] {
    if (!panel_.Apply(settings_)) {
      const platform::SettingsStore& store = settings_.store();
      emit storeFailed(QString::fromStdString(store.path()),
                       QString::fromStdString(store.LastWriteError()));
      return;
    }
    emit done();
  });
  connect(cancel_, &QPushButton::clicked, this, &SettingsPage::cancelled);
  Refresh();
}

void SettingsPage::SelectCompression(int method) {
  // A click on the checked box would clear the group: the panel keeps its choice instead.
  panel_.SelectCompression(method);
  Refresh();
}

void SettingsPage::SelectDeletion(int method) {
  panel_.SelectDeletion(method);
  Refresh();
}

void SettingsPage::SelectFormat(int format) {
  panel_.SelectFormat(format);
  Refresh();
}

void SettingsPage::SelectTarget(SfxTarget target) {
  panel_.SelectTarget(target);
  Refresh();
}

void SettingsPage::ChooseBy(QCheckBox* box, std::function<void()> select) {
  // Whatever switched the box (a click, a key, an assistive technology's toggle action):
  // checking it chooses its entry, unchecking it shows the group's choice again.
  connect(box, &QCheckBox::toggled, this, [this, select = std::move(select)](bool checked) {
    if (checked) {
      select();
    } else {
      Refresh();
    }
  });
}

void SettingsPage::Refresh() {
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (QCheckBox* box : findChildren<QCheckBox*>()) {
    blockers.push_back(std::make_unique<QSignalBlocker>(box));
  }
  for (int i = 0; i < 4; ++i) compression_[i]->setChecked(panel_.Compression() == i);
  for (int i = 0; i < 3; ++i) deletion_[i]->setChecked(panel_.Deletion() == i);
  verify_->setChecked(panel_.VerifyBeforeShred());
  for (int i = 0; i < 2; ++i) {
    format_[i]->setChecked(static_cast<int>(panel_.Format()) == i + 1);
    target_[i]->setChecked(panel_.Target() == (i == 0 ? SfxTarget::kLinux : SfxTarget::kWindows));
  }
  {
    const QSignalBlocker block(priority_);
    priority_->setValue(panel_.Priority());
  }
  priority_->setEnabled(panel_.PriorityEnabled());
}

}  // namespace vm::gui
