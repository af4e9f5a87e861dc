// The file dialogs of the wizards, in the look of the window. Filters are written as the
// language files write them ("Name|pattern", several pairs joined by "|").
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace vm::gui {

// "Alle Dateien|*.*|Texte|*.txt" as a Qt filter list; "*.*" means every file.
QStringList QtNameFilters(const QString& filter);

struct FileDialogSetup {
  const char* name;  // the dialog's object name
  QString title;
  QString filter;
  QString start;          // a folder, or a file whose folder and name the dialog starts with
  QString defaultSuffix;  // without the dot; save dialogs only
};

// Several existing files; nullopt when cancelled.
std::optional<QStringList> ChooseFilesToOpen(QWidget* parent, const FileDialogSetup& setup);
// One existing file; nullopt when cancelled.
std::optional<QString> ChooseFileToOpen(QWidget* parent, const FileDialogSetup& setup);
// A file to write (an existing one is confirmed by the dialog); nullopt when cancelled.
std::optional<QString> ChooseFileToSave(QWidget* parent, const FileDialogSetup& setup);

}  // namespace vm::gui
