// The engine's texts are UTF-8 strings; the window's are QStrings.
#pragma once

#include <QString>
#include <string>

namespace vm::gui {

inline QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace vm::gui
