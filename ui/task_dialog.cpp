#include "ui/task_dialog.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>

#include "ui/message_box.h"

namespace vm::ui {

void ShowErrorTask(QWidget* parent, const QString& instruction, const QString& content,
                   const QString& footer) {
  QMessageBox box(parent);
  box.setObjectName(QStringLiteral("TaskDialogError"));
  box.setWindowTitle(QStringLiteral("Vaultmere"));
  box.setIcon(QMessageBox::Critical);
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(instruction));
  box.setInformativeText(DisplayText(content) + QStringLiteral("\n\n") + DisplayText(footer));
  box.setWindowModality(Qt::ApplicationModal);
  box.setStandardButtons(QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  box.exec();
}

}  // namespace vm::ui
