// The decryption wizard: its three steps and the start and reset of its run.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "base/secure_wipe.h"
#include "gui/file_list_view.h"
#include "gui/form_main.h"
#include "gui/page_parts.h"
#include "gui/progress_page.h"
#include "gui/qstring.h"
#include "ui/controls.h"
#include "ui/folder_dialog.h"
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
                                "LabelDecryptionInstruction1", "TimerDecryptionInstruction1",
                                DecryptionWizard::RestingMessage(kStepFiles)},
                               1, content, nullptr, next, &decInstruction_[0], &decTimer_[0]);
  connect(next, &QPushButton::clicked, this, [this] { decryption_.Next(); });
  return page;
}

QWidget* FormMain::BuildDecryptionPage2() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 6, 0, 0);
  column->setSpacing(8);
  checkDecryptOriginals_ = ui::Named(new QCheckBox, "CheckBoxDecryptOriginals");
  checkDecryptCopies_ = ui::Named(new QCheckBox, "CheckBoxDecryptCopies");
  editDecryptOutput_ = ui::Named(new QLineEdit, "ComboEditDecryptOutput");
  browseDecryptOutput_ = MakeBrowseButton("BitBtnDecryptOutput");
  column->addWidget(checkDecryptOriginals_);
  column->addSpacing(10);
  column->addWidget(checkDecryptCopies_);
  column->addLayout(MakePathRow(editDecryptOutput_, browseDecryptOutput_));
  column->addStretch(1);

  for (auto [box, mode] : {std::pair{checkDecryptOriginals_, DecryptionMode::kOriginals},
                           std::pair{checkDecryptCopies_, DecryptionMode::kCopies}}) {
    connect(box, &QCheckBox::toggled, this,
            [this, mode](bool checked) { decryption_.SetModeBox(mode, checked); });
  }
  connect(editDecryptOutput_, &QLineEdit::textChanged, this,
          [this](const QString& text) { decryption_.SetOutputFolder(text.toStdString()); });
  connect(browseDecryptOutput_, &QPushButton::clicked, this, [this] {
    if (auto folder = ui::ChooseFolder(this, FormText("BrowseForFolderDecryptOutput", "Title"),
                                       Q(decryption_.OutputDialogFolder()))) {
      decryption_.OutputFolderChosen(folder->toStdString());
    }
  });

  auto* back = MakeButton("ButtonDecryptionBack2");
  auto* next = MakeButton("ButtonDecryptionNext2");
  QWidget* page = MakeStepPage({"BackPanelDecryption2", "LabelDecryptionTitle2",
                                "LabelDecryptionInstruction2", "TimerDecryptionInstruction2",
                                DecryptionWizard::RestingMessage(kStepChoices)},
                               2, content, back, next, &decInstruction_[1], &decTimer_[1]);
  connect(back, &QPushButton::clicked, this, [this] { decryption_.Back(); });
  connect(next, &QPushButton::clicked, this, [this] { decryption_.Next(); });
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
  column->addWidget(checkOpen_);
  column->addWidget(checkDeleteAfter_);
  column->addStretch(1);

  auto* back = MakeButton("ButtonDecryptionBack3");
  auto* finish = MakeButton("ButtonDecryptionFinish3");
  QWidget* page = MakeStepPage({"BackPanelDecryption3", "LabelDecryptionTitle3",
                                "LabelDecryptionInstruction3", "TimerDecryptionInstruction3",
                                DecryptionWizard::RestingMessage(kStepPassword)},
                               3, content, back, finish, &decInstruction_[2], &decTimer_[2]);
  connect(editDecryptPassword_, &QLineEdit::textChanged, this, [this](const QString& text) {
    QByteArray password = text.toUtf8();
    decryption_.SetPassword(
        std::string_view(password.constData(), static_cast<std::size_t>(password.size())));
    SecureWipe(password.data(), static_cast<std::size_t>(password.size()));
  });
  connect(checkOpen_, &QCheckBox::toggled, this,
          [this](bool checked) { decryption_.SetOpenAfter(checked); });
  connect(checkDeleteAfter_, &QCheckBox::toggled, this,
          [this](bool checked) { decryption_.SetDeleteAfterAccess(checked); });
  connect(back, &QPushButton::clicked, this, [this] { decryption_.Back(); });
  connect(finish, &QPushButton::clicked, this, [this] {
    decryption_.Finish({*decProgress_, state_.Run, language_, state_.Settings});
    RunEnded();
  });
  return page;
}

void FormMain::ShowDecryptionState() {
  const QSignalBlocker blockers[] = {
      QSignalBlocker(checkDecryptOriginals_), QSignalBlocker(checkDecryptCopies_),
      QSignalBlocker(editDecryptOutput_), QSignalBlocker(editDecryptPassword_),
      QSignalBlocker(checkOpen_), QSignalBlocker(checkDeleteAfter_)};
  checkDecryptOriginals_->setChecked(decryption_.IsChecked(DecryptionMode::kOriginals));
  checkDecryptCopies_->setChecked(decryption_.IsChecked(DecryptionMode::kCopies));
  ui::SetText(editDecryptOutput_, Q(decryption_.OutputFolder()));
  editDecryptOutput_->setEnabled(decryption_.OutputFolderEnabled());
  browseDecryptOutput_->setEnabled(decryption_.OutputFolderEnabled());
  if (decryption_.Password().empty()) editDecryptPassword_->clear();
  checkOpen_->setChecked(decryption_.OpenAfter());
  checkDeleteAfter_->setChecked(decryption_.DeleteAfterAccess());
  checkDeleteAfter_->setEnabled(decryption_.DeleteAfterAccessEnabled());
  if (const int caption = decryption_.CancelCaption()) {
    decProgress_->SetCancelCaption(Q(language_.Str(caption)));
  }
}

}  // namespace vm::gui
