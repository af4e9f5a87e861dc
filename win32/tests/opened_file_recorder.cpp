// Test helper: the program that a test registers for a file type, so that the programs under
// test open their decrypted files with it. It writes what it was given to a log beside itself
// (the path on the first line, then the file's bytes) and ends when the test removes the hold
// file beside itself, or at once when there is none.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::wstring OwnPathWithout(const wchar_t* extension) {
  wchar_t own[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
  std::wstring path(own, length);
  return path.substr(0, path.size() - 4) + extension;
}

std::string ReadWhole(const wchar_t* path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(cannot be read)";
  std::string content;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
  CloseHandle(file);
  return content;
}

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string out(size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const std::wstring opened = count > 1 ? arguments[1] : L"";
  const std::string record = Utf8(opened) + "\n" + ReadWhole(opened.c_str());
  // Written under another name first, so that the test never reads half a log.
  const std::wstring log = OwnPathWithout(L".log"), partial = OwnPathWithout(L".part");
  HANDLE out = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(out, record.data(), DWORD(record.size()), &written, nullptr);
  CloseHandle(out);
  MoveFileExW(partial.c_str(), log.c_str(), MOVEFILE_REPLACE_EXISTING);
  const std::wstring hold = OwnPathWithout(L".hold");
  for (int waited = 0; GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES && waited < 1200;
       ++waited) {
    Sleep(50);
  }
  LocalFree(arguments);
  return 0;
}
