// The list operations of the wizards' first steps: the add menus' dialogs and the job load.
#include <QMenu>
#include <QPushButton>

#include "app/job_file.h"
#include "gui/file_dialogs.h"
#include "gui/file_list_view.h"
#include "gui/form_main.h"
#include "ui/folder_dialog.h"

namespace vm::gui {

void FormMain::BackToList(ListKind kind) {
  // The keyboard goes on where the new rows are.
  activateWindow();
  (kind == ListKind::kEncryption ? encList_ : decList_)->setFocus(Qt::OtherFocusReason);
}

void FormMain::AddFilesByDialog(ListKind kind) {
  const bool encryption = kind == ListKind::kEncryption;
  const char* name = encryption ? "OpenDialogFiles" : "OpenDialogDecryptionFiles";
  const auto files = ChooseFilesToOpen(
      this,
      {name, FormText(name, "Title"), FormText(name, "Filter"), QString::fromStdString(home_), {}});
  if (!files) return;
  std::vector<std::string> paths;
  for (const QString& file : *files) paths.push_back(file.toStdString());
  AddFilesFromDialog(kind, paths, lists_, language_, *this);
  RefreshLists();
  BackToList(kind);
}

void FormMain::AddFolderByDialog(ListKind kind) {
  const auto folder = ui::ChooseFolder(this, FormText("BrowseForFolderFiles", "Title"),
                                       QString::fromStdString(home_));
  if (!folder) return;
  AddFolderTreeFromDialog(kind, folder->toStdString(), lists_, language_, *this);
  RefreshLists();
  BackToList(kind);
}

void FormMain::LoadJobByDialog() {
  const auto job = ChooseFileToOpen(this, {"OpenDialogLoad", FormText("OpenDialogLoad", "Title"),
                                           FormText("OpenDialogLoad", "Filter"),
                                           QString::fromStdString(home_), QStringLiteral("vmf")});
  if (!job) return;
  LoadJob(job->toStdString(), encryption_, language_, *this);
  RefreshLists();
  BackToList(ListKind::kEncryption);
}

}  // namespace vm::gui
