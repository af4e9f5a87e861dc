// Small pictures of the controls, drawn in code so that they match the look at any scale.
#pragma once

#include <QIcon>

namespace vm::ui {

// A folder, for the buttons that open the folder dialog.
QIcon FolderIcon();

}  // namespace vm::ui
