// The encryption wizard: its three steps and the start and reset of its run.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/encryption_batch.h"
#include "app/job_file.h"
#include "app/wizard_checks.h"
#include "base/secure_wipe.h"
#include "gui/date_locale.h"
#include "gui/file_dialogs.h"
#include "gui/file_list_view.h"
#include "gui/form_main.h"
#include "gui/page_parts.h"
#include "gui/progress_page.h"
#include "gui/qstring.h"
#include "platform/paths.h"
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
                                "LabelEncryptionInstruction1", "TimerEncryptionInstruction1", 77},
                               1, content, nullptr, next, &encInstruction_[0], &encTimer_[0]);
  connect(next, &QPushButton::clicked, this, [this] {
    if (lists_.Encryption.Empty()) {
      Complain(encInstruction_[0], encTimer_[0], 87);
      return;
    }
    ShowPage(encPages_[1]);
  });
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
  editOutput_ = ui::Named(new QLineEdit(Q(home_)), "ComboEditOutput");
  browseOutput_ = MakeBrowseButton("BitBtnOutput");
  editArchive_ = ui::Named(new QLineEdit(Q(home_ + "sample.run")), "ComboEditArchive");
  browseArchive_ = MakeBrowseButton("BitBtnArchive");
  checkOriginals_->setChecked(true);

  column->addWidget(checkOriginals_);
  column->addSpacing(10);
  column->addWidget(checkCopies_);
  column->addLayout(MakePathRow(editOutput_, browseOutput_));
  column->addSpacing(10);
  column->addWidget(checkArchive_);
  column->addLayout(MakePathRow(editArchive_, browseArchive_));
  column->addStretch(1);

  for (QCheckBox* box : {checkOriginals_, checkCopies_, checkArchive_}) {
    connect(box, &QCheckBox::clicked, this, [this, box] { ChooseMode(box); });
  }
  connect(browseOutput_, &QPushButton::clicked, this, [this] {
    if (auto folder = ui::ChooseFolder(this, FormText("BrowseForFolderOutput", "Title"),
                                       Q(outputDialogFolder_))) {
      SetOutputFolder(platform::IncludeTrailingSlash(folder->toStdString()));
    }
  });
  connect(browseArchive_, &QPushButton::clicked, this, [this] {
    if (auto file =
            ChooseFileToSave(this, {"SaveDialogArchive", FormText("SaveDialogArchive", "Title"),
                                    FormText("SaveDialogArchive", "Filter"), Q(archiveDialogFile_),
                                    QStringLiteral("run")})) {
      SetArchiveFile(file->toStdString());
    }
  });

  auto* back = MakeButton("ButtonEncryptionBack2");
  auto* next = MakeButton("ButtonEncryptionNext2");
  QWidget* page = MakeStepPage({"BackPanelEncryption2", "LabelEncryptionTitle2",
                                "LabelEncryptionInstruction2", "TimerEncryptionInstruction2", 77},
                               2, content, back, next, &encInstruction_[1], &encTimer_[1]);
  connect(back, &QPushButton::clicked, this, [this] { ShowPage(encPages_[0]); });
  connect(next, &QPushButton::clicked, this, [this] { EncryptionNext2(); });
  RefreshEncryptionState();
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
  editSave_ = ui::Named(new QLineEdit(Q(home_ + "encryption.vmf")), "ComboEditSave");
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

  connect(editPassword_, &QLineEdit::textChanged, this, [this] { UpdatePasswordMeter(); });
  connect(checkSave_, &QCheckBox::toggled, this, [this] { RefreshEncryptionState(); });
  connect(browseSave_, &QPushButton::clicked, this, [this] {
    if (auto file =
            ChooseFileToSave(this, {"SaveDialogAuftrag", FormText("SaveDialogAuftrag", "Title"),
                                    FormText("SaveDialogAuftrag", "Filter"), Q(saveDialogFile_),
                                    QStringLiteral("vmf")})) {
      ui::SetText(editSave_, *file);
      saveDialogFile_ = file->toStdString();
    }
  });

  auto* back = MakeButton("ButtonEncryptionBack3");
  auto* finish = MakeButton("ButtonEncryptionFinish3");
  QWidget* page = MakeStepPage({"BackPanelEncryption3", "LabelEncryptionTitle3",
                                "LabelEncryptionInstruction3", "TimerEncryptionInstruction3", 92},
                               3, content, back, finish, &encInstruction_[2], &encTimer_[2]);
  connect(back, &QPushButton::clicked, this, [this] { ShowPage(encPages_[1]); });
  connect(finish, &QPushButton::clicked, this, [this] { EncryptionFinish(); });
  UpdatePasswordMeter();
  RefreshEncryptionState();
  return page;
}

void FormMain::ChooseEncryptionMode(EncryptionMode mode) {
  ChooseMode(mode == EncryptionMode::kOriginals ? checkOriginals_
             : mode == EncryptionMode::kCopies  ? checkCopies_
                                                : checkArchive_);
}

void FormMain::ChooseMode(QCheckBox* box) {
  // The three boxes exclude each other, and one is always checked.
  for (QCheckBox* other : {checkOriginals_, checkCopies_, checkArchive_}) {
    other->setChecked(other == box);
  }
  RefreshEncryptionState();
}

void FormMain::RefreshEncryptionState() {
  if (checkSfx_) checkSfx_->setEnabled(!checkArchive_->isChecked());
  editOutput_->setEnabled(checkCopies_->isChecked());
  browseOutput_->setEnabled(checkCopies_->isChecked());
  editArchive_->setEnabled(checkArchive_->isChecked());
  browseArchive_->setEnabled(checkArchive_->isChecked());
  if (checkSave_) {
    editSave_->setEnabled(checkSave_->isChecked());
    browseSave_->setEnabled(checkSave_->isChecked());
  }
}

void FormMain::UpdatePasswordMeter() {
  if (!passwordBar_) return;
  QByteArray password = editPassword_->text().toUtf8();
  const int position = PasswordStrengthPosition(
      std::string_view(password.constData(), password.size()), CurrentDateLocale());
  SecureWipe(password.data(), static_cast<std::size_t>(password.size()));
  passwordBar_->setValue(position);
  // The bar's colour tells at a glance: red while weak, amber, then green.
  const char* colour = position < 25 ? "#c62828" : position < 50 ? "#e0a100" : "#1b7f3b";
  passwordBar_->setStyleSheet(
      QStringLiteral("QProgressBar { min-height: 150px; max-height: 150px; min-width: 12px; "
                     "max-width: 12px; border-radius: 5px; }"
                     " QProgressBar::chunk { background: %1; border-radius: 5px; }")
          .arg(QLatin1String(colour)));
}

void FormMain::EncryptionNext2() {
  if (checkCopies_->isChecked() && !IsUsableOutputPath(editOutput_->text().toStdString())) {
    Complain(encInstruction_[1], encTimer_[1], 88);
    return;
  }
  if (checkArchive_->isChecked() && !IsUsableArchivePath(editArchive_->text().toStdString())) {
    Complain(encInstruction_[1], encTimer_[1], 89);
    return;
  }
  ShowPage(encPages_[2]);
}

void FormMain::EncryptionFinish() {
  if (editPassword_->text().isEmpty() || editPassword_->text() != editPasswordRepeat_->text()) {
    Complain(encInstruction_[2], encTimer_[2], 90);
    return;
  }
  encProgress_->Prepare();
  ShowPage(encPages_[3]);
  Pump();

  if (checkSave_->isChecked()) {
    JobSettings job;
    job.EncryptOriginals = checkOriginals_->isChecked();
    job.CreateCopies = checkCopies_->isChecked();
    job.OutputDir = editOutput_->text().toStdString();
    job.CreateArchive = checkArchive_->isChecked();
    job.ArchiveFile = editArchive_->text().toStdString();
    job.SelfExtracting = checkSfx_->isChecked();
    SaveJob(editSave_->text().toStdString(), lists_.Encryption.Rows(), job, language_, *this);
  }

  TEncryptionOptions options;
  options.Files = lists_.Encryption.Rows();
  options.EncryptOriginals = checkOriginals_->isChecked();
  options.CreateCopies = checkCopies_->isChecked();
  options.CreateArchive = checkArchive_->isChecked();
  options.OutputDir = editOutput_->text().toStdString();
  options.ArchiveFile = editArchive_->text().toStdString();
  QByteArray password = editPassword_->text().toUtf8();
  options.Password = SecretBytes(std::string(password.constData(), password.size()));
  SecureWipe(password.data(), static_cast<std::size_t>(password.size()));
  options.SelfExtracting = checkSfx_->isChecked() && !checkArchive_->isChecked();
  options.Compression = state_.Settings.Compression();
  options.Priority = state_.Settings.Priority();
  options.ShredLevel = state_.Settings.SecurityLevel();
  options.VerifyBeforeShred = state_.Settings.VerifyBeforeShred();
  options.Container.format = state_.Settings.Format();
  options.ProgramFolder = setup_.programFolder;
  options.TempPath = state_.VmrTempPath;
  RunEncryptionBatch(options, *encProgress_, state_.Run, language_);
  RunEnded();
}

void FormMain::EncryptionCancelClick() {
  if (encProgress_->running()) {
    CancelEncryption(state_.Run);
    return;
  }
  ResetEncryption();
}

void FormMain::ResetEncryption() {
  lists_.Encryption.Clear();
  encryptionResetDone_ = true;
  SetFilesCount(ListKind::kEncryption, language_.Str(94));
  editPassword_->clear();
  editPasswordRepeat_->clear();
  checkSfx_->setChecked(false);
  checkSave_->setChecked(false);
  ui::SetText(editSave_, Q(home_ + "encryption.vmf"));
  saveDialogFile_ = home_ + "encryption.vmf";
  RefreshEncryptionState();
  SetOutputFolder(home_);
  SetArchiveFile(home_ + "sample.run");
  encProgress_->SetCancelCaption(Q(language_.Str(95)));
  ShowPage(encPages_[0]);
}

}  // namespace vm::gui
