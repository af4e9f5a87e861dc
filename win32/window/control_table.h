// Where each control of the main window lies (in 96-dpi pixels), on which page, and which
// language text names it.
#pragma once

#include <windows.h>

#include <span>

namespace vm::win32 {

// Pages: 0 the top row, always shown; 1-4 the encryption wizard's steps and progress page,
// 5-8 the decryption wizard's.
inline constexpr int kTopRow = 0;

enum class ControlKind {
  kLabel,
  kVersion,
  kTitle,
  kButton,
  kDefaultButton,
  kCheckBox,
  kEdit,
  kPassword,
  kList,
  kBar,
  kVerticalBar,
  kHeaderButton,
  // A folder picture; named after the title of the dialog it opens.
  kBrowseButton,
  // Never shown: names the field after it for a screen reader, after the caption of the check
  // box that stands for the field's label.
  kFieldName
};

struct ControlSpec {
  int id;
  int page;
  ControlKind kind;
  int x, y, width, height;
  // The control's name in the language files, whose Caption (or, for controls without text,
  // Hint) it shows; null for controls whose text the program sets.
  const char* name;
};

std::span<const ControlSpec> MainWindowControls();

}  // namespace vm::win32
