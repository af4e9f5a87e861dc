#include <io.h>

#include "base/secure_wipe.h"
#include "platform/terminal.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {

void UseUtf8Terminal() {
  ::SetConsoleOutputCP(CP_UTF8);
}

bool IsTerminal(StandardStream stream) {
  const DWORD which = stream == StandardStream::kInput    ? STD_INPUT_HANDLE
                      : stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE
                                                          : STD_ERROR_HANDLE;
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

bool ReadHiddenLine(const std::string& prompt, std::string* line) {
  // The console itself, even when the standard streams are redirected.
  HANDLE input =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return false;
  HANDLE output =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD saved = 0;
  const bool haveMode = ::GetConsoleMode(input, &saved) != 0;
  if (haveMode) ::SetConsoleMode(input, (saved & ~ENABLE_ECHO_INPUT) | ENABLE_LINE_INPUT);
  DWORD written = 0;
  const std::wstring widePrompt = Utf8ToWide(prompt);
  if (output != INVALID_HANDLE_VALUE) {
    ::WriteConsoleW(output, widePrompt.c_str(), static_cast<DWORD>(widePrompt.size()), &written,
                    nullptr);
  }
  std::wstring typed;
  bool ok = false;
  wchar_t buffer[256];
  DWORD read = 0;
  while (::ReadConsoleW(input, buffer, 256, &read, nullptr) && read > 0) {
    typed.append(buffer, read);
    const std::size_t end = typed.find_first_of(L"\r\n");
    if (end != std::wstring::npos) {
      typed.resize(end);
      ok = true;
      break;
    }
  }
  SecureWipe(buffer, sizeof buffer);
  if (haveMode) ::SetConsoleMode(input, saved);
  if (output != INVALID_HANDLE_VALUE) {
    ::WriteConsoleW(output, L"\r\n", 2, &written, nullptr);
    ::CloseHandle(output);
  }
  ::CloseHandle(input);
  std::string text = WideToUtf8(typed);
  SecureWipe(typed.data(), typed.size() * sizeof(wchar_t));
  line->append(text);
  SecureWipe(text);
  return ok || !line->empty();
}

}  // namespace vm::platform
