// The class's keys below HKEY_CLASSES_ROOT: CLSID\{class identifier} with the description and
// its InprocServer32 subkey with the library's path. No threading model is written, and the
// class is not made the menu handler of any file type.
#pragma once

#include <windows.h>

namespace vm::shellext {

HRESULT RegisterServer();
HRESULT UnregisterServer();

}  // namespace vm::shellext
