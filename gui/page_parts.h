// Small builders shared by the wizard pages.
#pragma once

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace vm::gui {

// A button with an object name.
QPushButton* MakeButton(const char* name);
// A path field with its browse button beside it, indented under its check box.
QHBoxLayout* MakePathRow(QLineEdit* field, QPushButton* browse);
// A browse button (a folder picture, no text).
QPushButton* MakeBrowseButton(const char* name);

}  // namespace vm::gui
