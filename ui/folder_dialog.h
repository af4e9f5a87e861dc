// The folder-selection dialog: folders of the file system only.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace vm::ui {

// Lets the user pick a folder, starting in `startFolder`. Returns the chosen folder's absolute
// path, or nullopt when the dialog was cancelled.
std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                    const QString& startFolder);

}  // namespace vm::ui
