// Apart from http_fetch_win32.cpp: <wininet.h> and <winhttp.h> cannot share a source file.
#include "platform/windows_api.h"
// After <windows.h>, which it needs.
#include <wininet.h>

#include "platform/http_fetch.h"

namespace vm::platform {

bool InternetConnectionReported() {
  DWORD flags = 0;
  return InternetGetConnectedState(&flags, 0) != FALSE;
}

}  // namespace vm::platform
