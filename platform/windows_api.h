// Windows only: <windows.h> for the platform layer's Windows sources, without the macros that
// would rename the layer's own functions (DeleteFile is DeleteFileW there).
#pragma once

#include <windows.h>

#undef DeleteFile
