// Small steps of building a window's controls that every window takes the same way.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace vm::ui {

// Gives `widget` its object name (by which tests and style sheets find it) and returns it.
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Sets a label's text only when it differs, so that an unchanged text causes no new layout.
void SetText(QLabel* label, const QString& text);

// Sets a field's text only when it differs, and then shows its beginning (a long path would
// otherwise show its end); an unchanged text keeps the user's cursor where it is.
void SetText(QLineEdit* field, const QString& text);

// Makes `edit` a password field: its text is hidden, and input methods neither predict nor
// remember it.
void MakePasswordField(QLineEdit* edit);

}  // namespace vm::ui
