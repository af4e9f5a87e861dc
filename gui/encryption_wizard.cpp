// The encryption wizard: its three steps and the start and reset of its run.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "base/secure_wipe.h"
#include "gui/file_dialogs.h"
#include "gui/file_list_view.h"
#include "gui/form_main.h"
#include "gui/page_parts.h"
#include "gui/progress_page.h"
#include "gui/qstring.h"
#include "ui/controls.h"
#include "ui/folder_dialog.h"
#include "ui/style.h"

namespace vm::gui {

QWidget* FormMain::BuildEncryptionPage1() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  encList_ = ui::Named(new FileListView, "ListViewEncryptionFiles");
  column->addWidget(encList_, 1);
  auto* row = new QHBoxLayout;
  encCount_ = ui::Named(new QLabel, "LabelEncryptionFilesCount");
  encCount_->setProperty("role", "fieldLabel");
  row->addWidget(encCount_, 1);
  auto* load = MakeButton("ButtonLoad");
  auto* add = MakeButton("ButtonFilesAdd");
  auto* remove = MakeButton("ButtonFilesRemove");
  row->addWidget(load);
  row->addSpacing(12);
  row->addWidget(add);
  row->addWidget(remove);
  column->addLayout(row);

  encAddMenu_ = MakeAddMenu("PopupActionBarFilesAdd", ListKind::kEncryption);
  connect(add, &QPushButton::clicked, this,
          [this] { encAddMenu_->popup(mapToGlobal(QPoint(527, 498))); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveRows(ListKind::kEncryption); });
  connect(load, &QPushButton::clicked, this, [this] { LoadJobByDialog(); });
  connect(encList_, &FileListView::deletePressed, this,
          [this] { RemoveRows(ListKind::kEncryption); });
  connect(encList_, &FileListView::columnClicked, this, [this](int column) {
    SortByColumnClick(ListKind::kEncryption, column, lists_);
    RefreshLists();
  });
  connect(encList_, &FileListView::pathsDropped, this,
          [this](const QStringList& paths) { TakeDrop(ListKind::kEncryption, paths); });

  auto* next = MakeButton("ButtonEncryptionNext1");
  QWidget* page = MakeStepPage({"BackPanelEncryption1", "LabelEncryptionTitle1",
                                "LabelEncryptionInstruction1", "TimerEncryptionInstruction1",
                                EncryptionWizard::RestingMessage(kStepFiles)},
                               1, content, nullptr, next, &encInstruction_[0], &encTimer_[0]);
  connect(next, &QPushButton::clicked, this, [this] { encryption_.Next(); });
  return page;
}

QWidget* FormMain::BuildEncryptionPage2() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 6, 0, 0);
  column->setSpacing(8);
  checkOriginals_ = ui::Named(new QCheckBox, "CheckBoxOriginals");
  checkCopies_ = ui::Named(new QCheckBox, "CheckBoxCopies");
  checkArchive_ = ui::Named(new QCheckBox, "CheckBoxArchive");
  editOutput_ = ui::Named(new QLineEdit, "ComboEditOutput");
  browseOutput_ = MakeBrowseButton("BitBtnOutput");
  editArchive_ = ui::Named(new QLineEdit, "ComboEditArchive");
  browseArchive_ = MakeBrowseButton("BitBtnArchive");
  column->addWidget(checkOriginals_);
  column->addSpacing(10);
  column->addWidget(checkCopies_);
  column->addLayout(MakePathRow(editOutput_, browseOutput_));
  column->addSpacing(10);
  column->addWidget(checkArchive_);
  column->addLayout(MakePathRow(editArchive_, browseArchive_));
  column->addStretch(1);

  // Every change of a box, whatever made it (a click, a key, an assistive technology's toggle
  // action), goes to the wizard, which decides what all three show.
  for (auto [box, mode] : {std::pair{checkOriginals_, EncryptionMode::kOriginals},
                           std::pair{checkCopies_, EncryptionMode::kCopies},
                           std::pair{checkArchive_, EncryptionMode::kArchive}}) {
    connect(box, &QCheckBox::toggled, this,
            [this, mode](bool checked) { encryption_.SetModeBox(mode, checked); });
  }
  connect(editOutput_, &QLineEdit::textChanged, this,
          [this](const QString& text) { encryption_.SetOutputFolder(text.toStdString()); });
  connect(editArchive_, &QLineEdit::textChanged, this,
          [this](const QString& text) { encryption_.SetArchiveFile(text.toStdString()); });
  connect(browseOutput_, &QPushButton::clicked, this, [this] {
    if (auto folder = ui::ChooseFolder(this, FormText("BrowseForFolderOutput", "Title"),
                                       Q(encryption_.OutputDialogFolder()))) {
      encryption_.OutputFolderChosen(folder->toStdString());
    }
  });
  connect(browseArchive_, &QPushButton::clicked, this, [this] {
    if (auto file = ChooseFileToSave(
            this, {"SaveDialogArchive", FormText("SaveDialogArchive", "Title"),
                   FormText("SaveDialogArchive", "Filter"), Q(encryption_.ArchiveDialogFile()),
                   QStringLiteral("run")})) {
      encryption_.ArchiveFileChosen(file->toStdString());
    }
  });

  auto* back = MakeButton("ButtonEncryptionBack2");
  auto* next = MakeButton("ButtonEncryptionNext2");
  QWidget* page = MakeStepPage({"BackPanelEncryption2", "LabelEncryptionTitle2",
                                "LabelEncryptionInstruction2", "TimerEncryptionInstruction2",
                                EncryptionWizard::RestingMessage(kStepChoices)},
                               2, content, back, next, &encInstruction_[1], &encTimer_[1]);
  connect(back, &QPushButton::clicked, this, [this] { encryption_.Back(); });
  connect(next, &QPushButton::clicked, this, [this] { encryption_.Next(); });
  return page;
}

QWidget* FormMain::BuildEncryptionPage3() {
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 6, 0, 0);
  row->setSpacing(24);

  auto* left = new QVBoxLayout;
  left->setSpacing(8);
  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(10);
  fields->setVerticalSpacing(8);
  auto* passwordLabel = ui::Named(new QLabel, "LabelEncryptionPassword");
  auto* repeatLabel = ui::Named(new QLabel, "LabelEncryptionPasswordRepeat");
  passwordLabel->setProperty("role", "fieldLabel");
  repeatLabel->setProperty("role", "fieldLabel");
  editPassword_ = ui::Named(new QLineEdit, "EditEncryptionPassword");
  editPasswordRepeat_ = ui::Named(new QLineEdit, "EditEncryptionPasswordRepeat");
  for (QLineEdit* edit : {editPassword_, editPasswordRepeat_}) ui::MakePasswordField(edit);
  passwordLabel->setBuddy(editPassword_);
  repeatLabel->setBuddy(editPasswordRepeat_);
  fields->addWidget(passwordLabel, 0, 0);
  fields->addWidget(editPassword_, 0, 1);
  fields->addWidget(repeatLabel, 1, 0);
  fields->addWidget(editPasswordRepeat_, 1, 1);
  fields->setColumnStretch(1, 1);
  left->addLayout(fields);
  left->addSpacing(14);
  checkSfx_ = ui::Named(new QCheckBox, "CheckBoxEncryptionSfx");
  left->addWidget(checkSfx_);
  left->addSpacing(6);
  checkSave_ = ui::Named(new QCheckBox, "CheckBoxSave");
  editSave_ = ui::Named(new QLineEdit, "ComboEditSave");
  browseSave_ = MakeBrowseButton("BitBtnSave");
  left->addWidget(checkSave_);
  left->addLayout(MakePathRow(editSave_, browseSave_));
  left->addStretch(1);
  row->addLayout(left, 1);

  // The strength meter: a vertical bar, "- sicher" at its top, "- unsicher" at its foot.
  auto* meter = new QGridLayout;
  meter->setHorizontalSpacing(6);
  meter->setVerticalSpacing(0);
  passwordBar_ = ui::Named(new QProgressBar, "ProgressBarPassword");
  passwordBar_->setOrientation(Qt::Vertical);
  passwordBar_->setRange(0, 100);
  passwordBar_->setValue(0);
  passwordBar_->setTextVisible(false);
  passwordBar_->setFixedSize(14, 150);
  meter->addWidget(passwordBar_, 0, 0, 2, 1);
  auto* secure = ui::Named(new QLabel, "LabelPasswordSecure");
  auto* insecure = ui::Named(new QLabel, "LabelPasswordInsecure");
  secure->setProperty("role", "fieldLabel");
  insecure->setProperty("role", "fieldLabel");
  meter->addWidget(secure, 0, 1, Qt::AlignTop);
  meter->addWidget(insecure, 1, 1, Qt::AlignBottom);
  auto* meterColumn = new QVBoxLayout;
  meterColumn->addLayout(meter);
  meterColumn->addStretch(1);
  row->addLayout(meterColumn);

  for (QLineEdit* edit : {editPassword_, editPasswordRepeat_}) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
      QByteArray password = text.toUtf8();
      const std::string_view bytes(password.constData(), static_cast<std::size_t>(password.size()));
      edit == editPassword_ ? encryption_.SetPassword(bytes) : encryption_.SetPasswordRepeat(bytes);
      SecureWipe(password.data(), static_cast<std::size_t>(password.size()));
    });
  }
  connect(checkSfx_, &QCheckBox::toggled, this,
          [this](bool checked) { encryption_.SetSelfExtracting(checked); });
  connect(checkSave_, &QCheckBox::toggled, this,
          [this](bool checked) { encryption_.SetSaveJob(checked); });
  connect(editSave_, &QLineEdit::textChanged, this,
          [this](const QString& text) { encryption_.SetJobFile(text.toStdString()); });
  connect(browseSave_, &QPushButton::clicked, this, [this] {
    if (auto file = ChooseFileToSave(
            this, {"SaveDialogAuftrag", FormText("SaveDialogAuftrag", "Title"),
                   FormText("SaveDialogAuftrag", "Filter"), Q(encryption_.JobDialogFile()),
                   QStringLiteral("vmf")})) {
      encryption_.JobFileChosen(file->toStdString());
    }
  });

  auto* back = MakeButton("ButtonEncryptionBack3");
  auto* finish = MakeButton("ButtonEncryptionFinish3");
  QWidget* page = MakeStepPage({"BackPanelEncryption3", "LabelEncryptionTitle3",
                                "LabelEncryptionInstruction3", "TimerEncryptionInstruction3",
                                EncryptionWizard::RestingMessage(kStepPassword)},
                               3, content, back, finish, &encInstruction_[2], &encTimer_[2]);
  connect(back, &QPushButton::clicked, this, [this] { encryption_.Back(); });
  connect(finish, &QPushButton::clicked, this, [this] {
    encryption_.Finish({*encProgress_, state_.Run, language_, state_.Settings,
                        setup_.programFolder, state_.VmrTempPath, *this});
    RunEnded();
  });
  return page;
}

void FormMain::ShowEncryptionState() {
  const QSignalBlocker blockers[] = {
      QSignalBlocker(checkOriginals_), QSignalBlocker(checkCopies_), QSignalBlocker(checkArchive_),
      QSignalBlocker(editOutput_),     QSignalBlocker(editArchive_), QSignalBlocker(checkSfx_),
      QSignalBlocker(checkSave_),      QSignalBlocker(editSave_),    QSignalBlocker(editPassword_),
      QSignalBlocker(editPasswordRepeat_)};
  checkOriginals_->setChecked(encryption_.IsChecked(EncryptionMode::kOriginals));
  checkCopies_->setChecked(encryption_.IsChecked(EncryptionMode::kCopies));
  checkArchive_->setChecked(encryption_.IsChecked(EncryptionMode::kArchive));
  ui::SetText(editOutput_, Q(encryption_.OutputFolder()));
  ui::SetText(editArchive_, Q(encryption_.ArchiveFile()));
  editOutput_->setEnabled(encryption_.OutputFolderEnabled());
  browseOutput_->setEnabled(encryption_.OutputFolderEnabled());
  editArchive_->setEnabled(encryption_.ArchiveFileEnabled());
  browseArchive_->setEnabled(encryption_.ArchiveFileEnabled());
  checkSfx_->setChecked(encryption_.SelfExtracting());
  checkSfx_->setEnabled(encryption_.SelfExtractingEnabled());
  checkSave_->setChecked(encryption_.SaveJob());
  ui::SetText(editSave_, Q(encryption_.JobFile()));
  editSave_->setEnabled(encryption_.JobFileEnabled());
  browseSave_->setEnabled(encryption_.JobFileEnabled());
  if (encryption_.Password().empty()) editPassword_->clear();
  if (encryption_.PasswordRepeat().empty()) editPasswordRepeat_->clear();
  ShowStrength(encryption_.StrengthPosition());
  if (const int caption = encryption_.CancelCaption()) {
    encProgress_->SetCancelCaption(Q(language_.Str(caption)));
  }
}

void FormMain::ShowStrength(int position) {
  passwordBar_->setValue(position);
  // The bar's colour tells at a glance: red while weak, amber, then green.
  const char* colour = position < 25 ? "#c62828" : position < 50 ? "#e0a100" : "#1b7f3b";
  passwordBar_->setStyleSheet(
      QStringLiteral("QProgressBar { min-height: 150px; max-height: 150px; min-width: 12px; "
                     "max-width: 12px; border-radius: 5px; }"
                     " QProgressBar::chunk { background: %1; border-radius: 5px; }")
          .arg(QLatin1String(colour)));
}

}  // namespace vm::gui
