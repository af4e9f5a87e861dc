#include "stubs/single/single_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/paths.h"
#include "ui/controls.h"
#include "ui/icons.h"
#include "ui/message_box.h"
#include "ui/pump.h"
#include "ui/style.h"

namespace vm::stubs {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

SingleWindow::SingleWindow(SingleSetup setup, StubEngine& engine, QWidget* parent)
    : StubWindow(QSize(349, 270), parent),
      language_(setup.german ? ui::Language::kGerman : ui::Language::kEnglish) {
  BuildControls();
  NameProgressBars(setup.german, {progressBarDecrypt_});
  controller_ = std::make_unique<SingleController>(std::move(setup), engine, *this);
  NamePictureButtons(bitBtnDecryptOutput_, controller_->setup().german);
  Render(controller_->state());
  editPassword_->setFocus();
}

SingleWindow::~SingleWindow() = default;

void SingleWindow::BuildControls() {
  auto* column = new QVBoxLayout(body());
  column->setContentsMargins(16, 12, 16, 14);
  column->setSpacing(10);

  labelSettingsInfo_ = MakeInstructionLabel(Qt::PlainText);
  column->addWidget(labelSettingsInfo_);
  labelFileName_ = ui::Named(new QLabel, "LabelFileName");
  labelFileName_->setProperty("role", "fieldLabel");
  column->addWidget(labelFileName_);

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(8);
  fields->setVerticalSpacing(8);
  labelDecryptionPassword_ = ui::Named(new QLabel, "LabelDecryptionPassword");
  labelDecryptionPassword_->setProperty("role", "fieldLabel");
  editPassword_ = ui::Named(new QLineEdit, "EditPassword");
  ui::MakePasswordField(editPassword_);
  labelTargetFolder_ = ui::Named(new QLabel, "LabelTargetFolder");
  labelTargetFolder_->setProperty("role", "fieldLabel");
  comboEditDecryptOutput_ = ui::Named(new QLineEdit, "ComboEditDecryptOutput");
  bitBtnDecryptOutput_ = ui::Named(new QPushButton, "BitBtnDecryptOutput");
  bitBtnDecryptOutput_->setIcon(ui::FolderIcon());
  bitBtnDecryptOutput_->setProperty("role", "browse");
  bitBtnDecryptOutput_->setAutoDefault(false);
  // A screen reader names each field by the label before it.
  labelDecryptionPassword_->setBuddy(editPassword_);
  labelTargetFolder_->setBuddy(comboEditDecryptOutput_);
  fields->addWidget(labelDecryptionPassword_, 0, 0);
  fields->addWidget(editPassword_, 0, 1, 1, 2);
  fields->addWidget(labelTargetFolder_, 1, 0);
  fields->addWidget(comboEditDecryptOutput_, 1, 1);
  fields->addWidget(bitBtnDecryptOutput_, 1, 2);
  fields->setColumnStretch(1, 1);
  column->addLayout(fields);

  // The check boxes and the progress line share one place of fixed height.
  auto* place = new QWidget;
  auto* placeLayout = new QVBoxLayout(place);
  placeLayout->setContentsMargins(0, 2, 0, 0);
  placeLayout->setSpacing(6);
  checkBoxDecryptionOpen_ = ui::Named(new QCheckBox, "CheckBoxDecryptionOpen");
  checkBoxDecryptionDeleteAfter_ = ui::Named(new QCheckBox, "CheckBoxDecryptionDeleteAfter");
  labelStatus_ = ui::Named(new QLabel, "LabelStatus");
  labelStatus_->setProperty("role", "status");
  progressBarDecrypt_ = ui::Named(new QProgressBar, "ProgressBarDecrypt");
  progressBarDecrypt_->setRange(0, 100);
  progressBarDecrypt_->setTextVisible(false);
  placeLayout->addWidget(checkBoxDecryptionOpen_);
  placeLayout->addWidget(checkBoxDecryptionDeleteAfter_);
  placeLayout->addWidget(labelStatus_);
  placeLayout->addWidget(progressBarDecrypt_);
  placeLayout->addStretch(1);
  place->setMinimumHeight(checkBoxDecryptionOpen_->sizeHint().height() * 2 + 8);
  column->addWidget(place);
  column->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttonDecryption_ = ui::Named(new QPushButton, "ButtonDecryption");
  buttonDecryption_->setProperty("role", "primary");
  buttonDecryption_->setDefault(true);
  buttonDecryption_->setMinimumWidth(110);
  buttons->addWidget(buttonDecryption_);
  column->addLayout(buttons);

  ForwardPassword(editPassword_,
                  [this](const std::string& password) { controller_->SetPassword(password); });
  connect(comboEditDecryptOutput_, &QLineEdit::textEdited, this,
          [this](const QString& text) { controller_->SetDestination(text.toStdString()); });
  connect(checkBoxDecryptionOpen_, &QCheckBox::toggled, this,
          [this](bool checked) { controller_->SetOpenChecked(checked); });
  connect(checkBoxDecryptionDeleteAfter_, &QCheckBox::toggled, this,
          [this](bool checked) { controller_->SetDeleteChecked(checked); });
  connect(bitBtnDecryptOutput_, &QPushButton::clicked, this, [this] { BrowseForFolder(); });
  connect(buttonDecryption_, &QPushButton::clicked, this, [this] { controller_->Decrypt(); });
  // A plain window has no default-button handling of its own: Enter in a field decrypts.
  auto enter = [this] {
    if (buttonDecryption_->isEnabled()) controller_->Decrypt();
  };
  connect(editPassword_, &QLineEdit::returnPressed, this, enter);
  connect(comboEditDecryptOutput_, &QLineEdit::returnPressed, this, enter);
}

void SingleWindow::BrowseForFolder() {
  if (auto folder = ChooseDestination(comboEditDecryptOutput_,
                                      platform::FolderOf(controller_->setup().ownProgramPath)))
    controller_->SetDestination(*folder);
}

void SingleWindow::Render(const SingleState& s) {
  ui::SetText(labelSettingsInfo_, Q(s.instruction));
  ui::SetRole(labelSettingsInfo_, s.instructionIsSuccess ? "success" : "instruction");
  ui::SetText(labelDecryptionPassword_, Q(s.passwordLabel));
  ui::SetText(labelTargetFolder_, Q(s.folderLabel));
  SetTextWithin(labelFileName_, Q(s.heldFile), kTextWidth);
  SetTextWithin(labelStatus_, Q(s.statusText), kTextWidth);
  checkBoxDecryptionOpen_->setText(Q(s.openCheckText));
  checkBoxDecryptionDeleteAfter_->setText(Q(s.deleteCheckText));
  buttonDecryption_->setText(Q(s.buttonText));
  ui::SetText(comboEditDecryptOutput_, Q(s.destination));
  {
    const QSignalBlocker a(checkBoxDecryptionOpen_);
    const QSignalBlocker b(checkBoxDecryptionDeleteAfter_);
    checkBoxDecryptionOpen_->setChecked(s.openChecked);
    checkBoxDecryptionDeleteAfter_->setChecked(s.deleteChecked);
  }
  checkBoxDecryptionOpen_->setVisible(s.checkBoxesVisible);
  checkBoxDecryptionDeleteAfter_->setVisible(s.checkBoxesVisible);
  labelStatus_->setVisible(s.statusVisible);
  progressBarDecrypt_->setVisible(s.progressVisible);
  progressBarDecrypt_->setValue(s.progress);
  editPassword_->setEnabled(s.passwordEnabled);
  comboEditDecryptOutput_->setEnabled(s.destinationEnabled);
  bitBtnDecryptOutput_->setEnabled(s.browseEnabled);
  checkBoxDecryptionOpen_->setEnabled(s.openEnabled);
  checkBoxDecryptionDeleteAfter_->setEnabled(s.deleteEnabled);
  buttonDecryption_->setEnabled(s.buttonEnabled);
}

void SingleWindow::ShowMessage(const std::string& text) {
  ui::ShowWarning(this, Q(text));
}

bool SingleWindow::ConfirmReplace(const std::string& outputPath) {
  return ui::ConfirmOkCancel(this, Q(OverwriteQuestion(controller_->texts(), outputPath)),
                             language_);
}

void SingleWindow::Pump() {
  ui::PumpEvents();
}

void SingleWindow::EndProgram() {
  End();
}

bool SingleWindow::AllowClose() {
  return controller_->RequestClose();
}

}  // namespace vm::stubs
