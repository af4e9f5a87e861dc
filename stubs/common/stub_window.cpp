#include "stubs/common/stub_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "base/secure_wipe.h"
#include "stubs/common/stub_texts.h"
#include "ui/close_button.h"
#include "ui/controls.h"
#include "ui/folder_dialog.h"

namespace vm::stubs {

StubWindow::StubWindow(QSize clientSize, QWidget* parent)
    : ui::FramelessWindow(clientSize, parent) {
  setObjectName(QStringLiteral("FormMain"));
}

void StubWindow::NameProgressBars(bool german, std::initializer_list<QProgressBar*> bars) {
  for (QProgressBar* bar : bars) {
    bar->setAccessibleName(german ? QStringLiteral("Fortschritt") : QStringLiteral("Progress"));
  }
}

void StubWindow::End() {
  ended_ = true;
  close();
}

QLabel* StubWindow::MakeInstructionLabel(Qt::TextFormat format) {
  auto* label = ui::Named(new QLabel, "LabelSettingsInfo");
  label->setWordWrap(true);
  label->setTextFormat(format);
  label->setProperty("role", "instruction");
  label->setMinimumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

void StubWindow::ForwardPassword(QLineEdit* field, std::function<void(const std::string&)> take) {
  connect(field, &QLineEdit::textChanged, this, [take = std::move(take)](const QString& text) {
    std::string bytes = text.toStdString();
    take(bytes);
    SecureWipe(bytes);
  });
}

std::optional<std::string> StubWindow::ChooseDestination(const QLineEdit* field,
                                                         const std::string& programFolder) {
  const QString start = field->text().trimmed();
  if (auto folder =
          ui::ChooseFolder(this, QString::fromUtf8(kFolderDialogTitle),
                           start.isEmpty() ? QString::fromStdString(programFolder) : start))
    return folder->toStdString();
  return std::nullopt;
}

void StubWindow::SetTextWithin(QLabel* label, const QString& text, int width) {
  const QString shown = label->fontMetrics().elidedText(text, Qt::ElideMiddle, width);
  ui::SetText(label, shown);
  label->setToolTip(shown == text ? QString() : text);
}

void StubWindow::NamePictureButtons(QPushButton* folderButton, bool german) {
  const QString folder = german ? QStringLiteral("Zielordner auswählen")
                                : QStringLiteral("Choose the destination folder");
  folderButton->setToolTip(folder);
  folderButton->setAccessibleName(folder);
  const QString close = german ? QStringLiteral("Schließen") : QStringLiteral("Close");
  closeButton()->setToolTip(close);
  closeButton()->setAccessibleName(close);
}

void StubWindow::closeEvent(QCloseEvent* event) {
  if (ended_ || AllowClose()) {
    ended_ = true;
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace vm::stubs
