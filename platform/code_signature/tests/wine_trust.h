// Test support: whether the tests run under Wine, whose signature check differs from Windows'.
// Wine checks a signature's digest and its signer, but not whether the signer's chain leads to a
// trusted root or was revoked: it accepts the test certificate (sign_test_program.sh) that
// Windows refuses.
#pragma once

#include <windows.h>

namespace vm::testing {

inline bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace vm::testing
