// The error task dialog: caption "Vaultmere", an error icon, a main instruction, the content
// below it and a footer line.
#pragma once

#include <QString>

class QWidget;

namespace vm::ui {

// Shows the dialog with an OK button and returns when the user has closed it. The box's text
// is the instruction; its informative text is the content, a blank line and the footer.
void ShowErrorTask(QWidget* parent, const QString& instruction, const QString& content,
                   const QString& footer);

}  // namespace vm::ui
