// Stands in for the main program: records the parameter part of its command line (everything
// after the program name and the one blank behind it) as UTF-16 in "standin-args.txt" beside
// itself. The record is written under a temporary name and renamed, so a reader never sees
// half of it.
#include <windows.h>

#include <string>

int wmain() {
  const std::wstring commandLine = GetCommandLineW();
  std::size_t start = 0;
  if (!commandLine.empty() && commandLine[0] == L'"') {
    start = commandLine.find(L'"', 1);
    start = start == std::wstring::npos ? commandLine.size() : start + 1;
  } else {
    start = commandLine.find(L' ');
    if (start == std::wstring::npos) start = commandLine.size();
  }
  if (start < commandLine.size() && commandLine[start] == L' ') ++start;
  const std::wstring parameters = commandLine.substr(start);

  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self, length);
  folder.resize(folder.find_last_of(L'\\') + 1);
  const std::wstring temporary = folder + L"standin-args.tmp";
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, parameters.data(), static_cast<DWORD>(parameters.size() * sizeof(wchar_t)),
            &written, nullptr);
  CloseHandle(file);
  return MoveFileExW(temporary.c_str(), (folder + L"standin-args.txt").c_str(),
                     MOVEFILE_REPLACE_EXISTING)
             ? 0
             : 1;
}
