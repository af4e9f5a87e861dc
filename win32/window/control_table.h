// Where each control of the main window lies (in 96-dpi pixels), on which page, and which
// language text names it.
#pragma once

#include <windows.h>

#include <span>

namespace vm::win32 {

// Pages: 0 the top row, always shown; 1-4 the encryption wizard's steps and progress page,
// 5-8 the decryption wizard's; then the secondary panels, each of which lies over the page in
// view.
inline constexpr int kTopRow = 0;
inline constexpr int kSettingsPanel = 9;
inline constexpr int kUpdatePanel = 10;
inline constexpr int kSupportPanel = 11;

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
  kFieldName,
  kTopLabel,    // a navigation label of the top row: a button drawn as text
  kCaption,     // a group's bold caption
  kFieldLabel,  // the grey caption of a value
  kCentredLabel,
  kRightLabel,
  kTrackBar,
  kLink,
  kEmblem,  // the product's picture
  kProduct  // the product's name in large letters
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
