// The picture of the menu item: shell.bmp from the main program's folder, loaded once per load
// of the library, at the first menu (the loader lock of library start-up forbids registry and
// graphics calls).
#pragma once

#include <windows.h>

namespace vm::shellext {

// The bitmap, or nullptr when there is none (no program path, no file, not a bitmap).
HBITMAP MenuBitmap();

// Frees the bitmap; called when the library is unloaded.
void FreeMenuBitmap();

}  // namespace vm::shellext
