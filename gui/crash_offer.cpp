#include "gui/crash_offer.h"

#include <QMessageBox>
#include <QPushButton>

#include "app/crash_offer.h"
#include "gui/file_dialogs.h"
#include "ui/message_box.h"

namespace vm::gui {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

class CrashOfferBox : public CrashOfferView {
 public:
  explicit CrashOfferBox(QWidget* parent) : parent_(parent) {}

  CrashReportChoice AskAboutCrashReport(const CrashReportQuestion& question) override {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vaultmere"), Q(question.Text),
                    QMessageBox::NoButton, parent_);
    box.setObjectName(QStringLiteral("CrashReportOffer"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* show = box.addButton(Q(question.Show), QMessageBox::AcceptRole);
    QPushButton* save = box.addButton(Q(question.Save), QMessageBox::ActionRole);
    QPushButton* carryOn = box.addButton(Q(question.CarryOn), QMessageBox::RejectRole);
    box.setDefaultButton(carryOn);
    box.setEscapeButton(carryOn);
    box.exec();
    if (box.clickedButton() == show) return CrashReportChoice::kShow;
    if (box.clickedButton() == save) return CrashReportChoice::kSave;
    return CrashReportChoice::kCarryOn;
  }

  std::optional<std::string> ChooseCrashReportFile(const CrashReportSaveDialog& dialog) override {
    const auto target =
        ChooseFileToSave(parent_, {"SaveDialogCrashReport", Q(dialog.Title), Q(dialog.Filter),
                                   Q(dialog.Name), Q(dialog.Extension)});
    if (!target) return std::nullopt;
    return target->toStdString();
  }

  void WarnAboutCrashReport(const std::string& text) override { ui::ShowWarning(parent_, Q(text)); }

 private:
  QWidget* parent_;
};

}  // namespace

void OfferCrashReport(QWidget* parent, const Language& language, const std::string& appDataDir) {
  CrashOfferBox box(parent);
  vm::OfferCrashReport(appDataDir, language, box);
}

}  // namespace vm::gui
