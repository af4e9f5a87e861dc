// The decryption wizard: its three steps and the start and reset of its run.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/decryption_batch.h"
#include "app/wizard_checks.h"
#include "base/secure_wipe.h"
#include "gui/file_list_view.h"
#include "gui/form_main.h"
#include "gui/page_parts.h"
#include "gui/progress_page.h"
#include "gui/qstring.h"
#include "platform/paths.h"
#include "ui/controls.h"
#include "ui/folder_dialog.h"
#include "ui/pump.h"
#include "ui/style.h"

namespace vm::gui {

QWidget* FormMain::BuildDecryptionPage1() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  decList_ = ui::Named(new FileListView, "ListViewDecryptionFiles");
  column->addWidget(decList_, 1);
  auto* row = new QHBoxLayout;
  decCount_ = ui::Named(new QLabel, "LabelDecryptionFilesCount");
  decCount_->setProperty("role", "fieldLabel");
  row->addWidget(decCount_, 1);
  auto* add = MakeButton("ButtonDecryptionFilesAdd");
  auto* remove = MakeButton("ButtonDecryptionFilesRemove");
  row->addWidget(add);
  row->addWidget(remove);
  column->addLayout(row);

  decAddMenu_ = MakeAddMenu("PopupActionBarDecryptionFilesAdd", ListKind::kDecryption);
  connect(add, &QPushButton::clicked, this,
          [this] { decAddMenu_->popup(mapToGlobal(QPoint(527, 498))); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveRows(ListKind::kDecryption); });
  connect(decList_, &FileListView::deletePressed, this,
          [this] { RemoveRows(ListKind::kDecryption); });
  connect(decList_, &FileListView::columnClicked, this, [this](int column) {
    SortByColumnClick(ListKind::kDecryption, column, lists_);
    RefreshLists();
  });
  connect(decList_, &FileListView::pathsDropped, this,
          [this](const QStringList& paths) { TakeDrop(ListKind::kDecryption, paths); });

  auto* next = MakeButton("ButtonDecryptionNext1");
  QWidget* page = MakeStepPage({"BackPanelDecryption1", "LabelDecryptionTitle1",
                                "LabelDecryptionInstruction1", "TimerDecryptionInstruction1", 77},
                               1, content, nullptr, next, &decInstruction_[0], &decTimer_[0]);
  connect(next, &QPushButton::clicked, this, [this] {
    if (lists_.Decryption.Empty()) {
      Complain(decInstruction_[0], decTimer_[0], 100);
      return;
    }
    ShowPage(decPages_[1]);
  });
  return page;
}

QWidget* FormMain::BuildDecryptionPage2() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 6, 0, 0);
  column->setSpacing(8);
  checkDecryptOriginals_ = ui::Named(new QCheckBox, "CheckBoxDecryptOriginals");
  checkDecryptCopies_ = ui::Named(new QCheckBox, "CheckBoxDecryptCopies");
  editDecryptOutput_ = ui::Named(new QLineEdit(Q(home_)), "ComboEditDecryptOutput");
  browseDecryptOutput_ = MakeBrowseButton("BitBtnDecryptOutput");
  checkDecryptOriginals_->setChecked(true);
  column->addWidget(checkDecryptOriginals_);
  column->addSpacing(10);
  column->addWidget(checkDecryptCopies_);
  column->addLayout(MakePathRow(editDecryptOutput_, browseDecryptOutput_));
  column->addStretch(1);

  for (QCheckBox* box : {checkDecryptOriginals_, checkDecryptCopies_}) {
    connect(box, &QCheckBox::clicked, this, [this, box] { ChooseDecryptionMode(box); });
  }
  connect(browseDecryptOutput_, &QPushButton::clicked, this, [this] {
    if (auto folder = ui::ChooseFolder(this, FormText("BrowseForFolderDecryptOutput", "Title"),
                                       Q(decryptOutputDialogFolder_))) {
      decryptOutputDialogFolder_ = platform::IncludeTrailingSlash(folder->toStdString());
      ui::SetText(editDecryptOutput_, Q(decryptOutputDialogFolder_));
    }
  });

  auto* back = MakeButton("ButtonDecryptionBack2");
  auto* next = MakeButton("ButtonDecryptionNext2");
  QWidget* page = MakeStepPage({"BackPanelDecryption2", "LabelDecryptionTitle2",
                                "LabelDecryptionInstruction2", "TimerDecryptionInstruction2", 77},
                               2, content, back, next, &decInstruction_[1], &decTimer_[1]);
  connect(back, &QPushButton::clicked, this, [this] { ShowPage(decPages_[0]); });
  connect(next, &QPushButton::clicked, this, [this] { DecryptionNext2(); });
  return page;
}

QWidget* FormMain::BuildDecryptionPage3() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 6, 0, 0);
  column->setSpacing(8);
  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(10);
  auto* label = ui::Named(new QLabel, "LabelDecryptionPassword");
  label->setProperty("role", "fieldLabel");
  editDecryptPassword_ = ui::Named(new QLineEdit, "EditDecryptionPassword");
  ui::MakePasswordField(editDecryptPassword_);
  label->setBuddy(editDecryptPassword_);
  fields->addWidget(label, 0, 0);
  fields->addWidget(editDecryptPassword_, 0, 1);
  fields->setColumnStretch(1, 1);
  column->addLayout(fields);
  column->addSpacing(14);
  checkOpen_ = ui::Named(new QCheckBox, "CheckBoxDecryptionOpen");
  checkDeleteAfter_ = ui::Named(new QCheckBox, "CheckBoxDecryptionDeleteAfter");
  checkOpen_->setChecked(true);
  column->addWidget(checkOpen_);
  column->addWidget(checkDeleteAfter_);
  column->addStretch(1);

  auto* back = MakeButton("ButtonDecryptionBack3");
  auto* finish = MakeButton("ButtonDecryptionFinish3");
  QWidget* page = MakeStepPage({"BackPanelDecryption3", "LabelDecryptionTitle3",
                                "LabelDecryptionInstruction3", "TimerDecryptionInstruction3", 97},
                               3, content, back, finish, &decInstruction_[2], &decTimer_[2]);
  connect(back, &QPushButton::clicked, this, [this] { ShowPage(decPages_[1]); });
  connect(finish, &QPushButton::clicked, this, [this] { DecryptionFinish(); });
  RefreshDecryptionState();
  return page;
}

void FormMain::ChooseDecryptionMode(QCheckBox* box) {
  for (QCheckBox* other : {checkDecryptOriginals_, checkDecryptCopies_}) {
    other->setChecked(other == box);
  }
  RefreshDecryptionState();
}

void FormMain::RefreshDecryptionState() {
  const bool copies = checkDecryptCopies_->isChecked();
  editDecryptOutput_->setEnabled(copies);
  browseDecryptOutput_->setEnabled(copies);
  if (checkDeleteAfter_) checkDeleteAfter_->setEnabled(!checkDecryptOriginals_->isChecked());
}

void FormMain::DecryptionNext2() {
  if (checkDecryptCopies_->isChecked() &&
      !IsUsableOutputPath(editDecryptOutput_->text().toStdString())) {
    Complain(decInstruction_[1], decTimer_[1], 98);
    return;
  }
  ShowPage(decPages_[2]);
}

void FormMain::DecryptionFinish() {
  if (editDecryptPassword_->text().isEmpty()) {
    Complain(decInstruction_[2], decTimer_[2], 96);
    return;
  }
  decProgress_->Prepare();
  ShowPage(decPages_[3]);
  Pump();

  TDecryptionOptions options;
  options.Files = lists_.Decryption.Rows();
  options.DecryptOriginals = checkDecryptOriginals_->isChecked();
  options.OutputDir = editDecryptOutput_->text().toStdString();
  QByteArray password = editDecryptPassword_->text().toUtf8();
  options.Password = SecretBytes(std::string(password.constData(), password.size()));
  SecureWipe(password.data(), static_cast<std::size_t>(password.size()));
  options.OpenAfter = checkOpen_->isChecked();
  options.DeleteAfterAccess = checkDeleteAfter_->isChecked() && checkDeleteAfter_->isEnabled();
  options.ShredLevel = state_.Settings.SecurityLevel();
  RunDecryptionBatch(options, *decProgress_, state_.Run, language_);
  RunEnded();
}

void FormMain::DecryptionCancelClick() {
  if (decProgress_->running()) {
    CancelDecryption(state_.Run);
    return;
  }
  ResetDecryption();
}

void FormMain::ResetDecryption() {
  lists_.Decryption.Clear();
  decryptionResetDone_ = true;
  SetFilesCount(ListKind::kDecryption, language_.Str(99));
  editDecryptPassword_->clear();
  checkOpen_->setChecked(true);
  checkDeleteAfter_->setChecked(false);
  RefreshDecryptionState();
  ui::SetText(editDecryptOutput_, Q(home_));
  decryptOutputDialogFolder_ = home_;
  decProgress_->SetCancelCaption(Q(language_.Str(95)));
  ShowPage(decPages_[0]);
}

}  // namespace vm::gui
