#include "ui/message_box.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace vm::ui {

namespace {

QMessageBox* MakeBox(QWidget* parent, const QString& text) {
  auto* box = new QMessageBox(parent);
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  box->setWindowTitle(QStringLiteral("Vaultmere"));
  box->setIcon(QMessageBox::Warning);
  box->setTextFormat(Qt::PlainText);
  box->setText(DisplayText(text));
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

// The buttons carry words only, as everywhere else in the system.
void PlainButtons(QMessageBox* box) {
  for (QAbstractButton* button : box->buttons()) button->setIcon(QIcon());
}

void ShowWithOk(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
  QMessageBox* box = MakeBox(parent, text);
  box->setIcon(icon);
  box->setStandardButtons(QMessageBox::Ok);
  box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  PlainButtons(box);
  box->exec();
  delete box;
}

}  // namespace

QString DisplayText(const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

void ShowWarning(QWidget* parent, const QString& text) {
  ShowWithOk(parent, text, QMessageBox::Warning);
}

void ShowInformation(QWidget* parent, const QString& text) {
  ShowWithOk(parent, text, QMessageBox::Information);
}

bool ConfirmOkCancel(QWidget* parent, const QString& text, Language language) {
  QMessageBox* box = MakeBox(parent, text);
  box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  box->button(QMessageBox::Cancel)
      ->setText(language == Language::kGerman ? QStringLiteral("Abbrechen")
                                              : QStringLiteral("Cancel"));
  box->setDefaultButton(QMessageBox::Ok);
  box->setEscapeButton(QMessageBox::Cancel);
  PlainButtons(box);
  const bool ok = box->exec() == QMessageBox::Ok;
  delete box;
  return ok;
}

}  // namespace vm::ui
