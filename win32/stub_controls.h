// Controls both self-extracting programs' windows build alike.
#pragma once

#include <string>

#include "win32/stub_window.h"

namespace vm::win32 {

// What the picture-only buttons and the bars are called for a screen reader, and their tooltips.
struct ControlNames {
  const char* browse;
  const char* progress;
};
const ControlNames& ControlNamesFor(bool german);

// The password field: characters shown as "*".
HWND MakePasswordField(HWND edit);
// The small button that opens the folder dialog: a folder picture, named `name`.
void MakeBrowseButton(HWND button, const std::string& name);
// The password typed into `edit`, as UTF-8; the system's copies are wiped.
std::string ReadPassword(HWND edit);

}  // namespace vm::win32
