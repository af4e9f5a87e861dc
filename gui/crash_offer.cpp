#include "gui/crash_offer.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include "app/crash_report.h"
#include "app/language.h"
#include "gui/file_dialogs.h"
#include "platform/shell_open.h"

namespace vm::gui {

void OfferCrashReport(QWidget* parent, const Language& language, const std::string& appDataDir) {
  if (!PendingCrashReport(appDataDir)) return;
  const std::string kept = SetCrashReportAside(appDataDir);
  const auto text = [&language](int n) { return QString::fromStdString(language.Str(n)); };

  QMessageBox box(QMessageBox::Warning, QStringLiteral("Vaultmere"), text(2), QMessageBox::NoButton,
                  parent);
  box.setObjectName(QStringLiteral("CrashReportOffer"));
  box.setTextFormat(Qt::PlainText);
  QPushButton* show = box.addButton(text(7), QMessageBox::AcceptRole);
  QPushButton* save = box.addButton(text(5), QMessageBox::ActionRole);
  QPushButton* carryOn = box.addButton(text(8), QMessageBox::RejectRole);
  box.setDefaultButton(carryOn);
  box.setEscapeButton(carryOn);
  box.exec();
  if (box.clickedButton() == show) {
    platform::ShellOpen(kept);
  } else if (box.clickedButton() == save) {
    if (auto target = ChooseFileToSave(
            parent, {"SaveDialogCrashReport", text(5), QStringLiteral("Text|*.txt"),
                     QStringLiteral("crash-report.txt"), QStringLiteral("txt")})) {
      QFile::remove(*target);
      QFile::copy(QString::fromStdString(kept), *target);
    }
  }
}

}  // namespace vm::gui
