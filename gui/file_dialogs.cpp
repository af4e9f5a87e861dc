#include "gui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace vm::gui {

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
  }
  return filters;
}

namespace {

std::optional<QStringList> Run(QWidget* parent, const FileDialogSetup& setup,
                               QFileDialog::FileMode mode, QFileDialog::AcceptMode accept) {
  QFileDialog dialog(parent, setup.title);
  dialog.setObjectName(QString::fromLatin1(setup.name));
  // Our own dialog, as the folder dialog: the look of the window, file-system places only.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(mode);
  dialog.setAcceptMode(accept);
  const QStringList filters = QtNameFilters(setup.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!setup.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(setup.defaultSuffix);
  const QFileInfo start(setup.start);
  if (start.isDir()) {
    dialog.setDirectory(start.absoluteFilePath());
  } else if (!setup.start.isEmpty()) {
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

}  // namespace

std::optional<QStringList> ChooseFilesToOpen(QWidget* parent, const FileDialogSetup& setup) {
  return Run(parent, setup, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
}

std::optional<QString> ChooseFileToOpen(QWidget* parent, const FileDialogSetup& setup) {
  if (auto files = Run(parent, setup, QFileDialog::ExistingFile, QFileDialog::AcceptOpen)) {
    return files->first();
  }
  return std::nullopt;
}

std::optional<QString> ChooseFileToSave(QWidget* parent, const FileDialogSetup& setup) {
  if (auto files = Run(parent, setup, QFileDialog::AnyFile, QFileDialog::AcceptSave)) {
    return files->first();
  }
  return std::nullopt;
}

}  // namespace vm::gui
