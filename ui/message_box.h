// Message boxes of the system: caption "Vaultmere", warning icon unless said otherwise. Texts may
// separate their lines with carriage returns, as the system's messages do.
#pragma once

#include <QString>

#include "ui/language.h"

class QWidget;

namespace vm::ui {

// The text as shown: each carriage return becomes a line break.
QString DisplayText(const QString& text);

// A warning with an OK button; returns when the user has closed it.
void ShowWarning(QWidget* parent, const QString& text);
// The same with the information icon, for news that is no fault.
void ShowInformation(QWidget* parent, const QString& text);

// A question with OK and Cancel (its caption in `language`); true only when OK was chosen.
bool ConfirmOkCancel(QWidget* parent, const QString& text, Language language);

}  // namespace vm::ui
