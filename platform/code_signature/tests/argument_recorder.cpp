// Test helper: writes the arguments it was started with after the first into the file that the
// first names, each as UTF-8 followed by a zero byte, as the C runtime split its command line.
#include <cstdio>
#include <string>

#include "platform/wide_path.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  FILE* out = _wfopen(argv[1], L"wb");
  if (!out) return 1;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = vm::platform::WideToUtf8(argv[i]);
    std::fwrite(argument.data(), 1, argument.size(), out);
    std::fputc('\0', out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
