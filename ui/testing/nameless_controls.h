// Test helper: the controls of a window that a screen reader would find without a name.
#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <iterator>

namespace vm::ui::testing {

// The object names of every button, box, field, slider, bar, list and link under `window`
// (shown or not) whose accessible name is empty.
inline QStringList NamelessControls(QWidget& window) {
  const QAccessible::Role controls[] = {
      QAccessible::PushButton, QAccessible::CheckBox,    QAccessible::EditableText,
      QAccessible::Slider,     QAccessible::ProgressBar, QAccessible::Tree,
      QAccessible::List,       QAccessible::Table,       QAccessible::Link};
  QStringList nameless;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
    if (!spoken ||
        std::find(std::begin(controls), std::end(controls), spoken->role()) == std::end(controls))
      continue;
    if (spoken->text(QAccessible::Name).isEmpty()) nameless << widget->objectName();
  }
  return nameless;
}

}  // namespace vm::ui::testing
