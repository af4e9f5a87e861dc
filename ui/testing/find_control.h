// Test helper: finds a window's control by its object name, and ends the test program at once
// when there is none (a renamed control must not pass as a null pointer).
#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace vm::ui::testing {

template <typename W>
W* Find(QWidget& window, const char* name) {
  W* widget = window.findChild<W*>(QString::fromLatin1(name));
  if (!widget) qFatal("no control %s", name);
  return widget;
}

}  // namespace vm::ui::testing
