// The small folder picture of the buttons that open a folder or file dialog.
#pragma once

#include <windows.h>

namespace vm::win32 {

// The system's shared small folder icon (not to be destroyed), or null where there is none.
HICON FolderIcon();

}  // namespace vm::win32
