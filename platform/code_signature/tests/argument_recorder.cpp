// Test helper: writes the arguments it was started with after the first into the file that the
// first names, each as UTF-8 followed by a zero byte, as the C runtime split its command line.
// Started without arguments, as a setup program is, it leaves an empty file named as itself
// plus ".started".
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/wide_path.h"

int wmain(int argc, wchar_t** argv) {
  std::wstring record;
  if (argc < 2) {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return 2;
    record = std::wstring(self, length) + L".started";
  } else {
    record = argv[1];
  }
  FILE* out = _wfopen(record.c_str(), L"wb");
  if (!out) return 1;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = vm::platform::WideToUtf8(argv[i]);
    std::fwrite(argument.data(), 1, argument.size(), out);
    std::fputc('\0', out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
