
#include <memory>

#include "platform/shell_open.h"
#include "platform/shell_wait.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

// Starts the program registered for the file's type through the shell (ShellExecuteExW).
class ShellExecuteLauncher : public ShellLauncher {
 public:
  bool Launch(const std::string& file, bool wantProcess, int* processId,
              std::string* error) override {
    const std::wstring wide = Utf8ToWide(file);
    std::wstring native = wide;
    for (wchar_t& c : native) {
      if (c == L'/') c = L'\\';
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = native.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) {
      if (error)
        *error = "No program could be started for \"" + file + "\" (Windows error " +
                 std::to_string(::GetLastError()) + ").";
      return false;
    }
    if (processId) *processId = -1;
    if (info.hProcess) {
      if (wantProcess && processId) *processId = static_cast<int>(::GetProcessId(info.hProcess));
      ::CloseHandle(info.hProcess);
    }
    return true;
  }

  bool LaunchAddress(const std::string& address, std::string* error) override {
    const std::wstring wide = Utf8ToWide(address);
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return true;
    *error = "No program opens the address " + address + " (Windows error " +
             std::to_string(result) + ").";
    return false;
  }
};

// True while the process runs; stores its exit code once it has ended.
bool ProcessRunning(HANDLE process, int32_t* exitCode) {
  if (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT) return true;
  DWORD code = 0;
  if (::GetExitCodeProcess(process, &code)) *exitCode = static_cast<int32_t>(code);
  return false;
}

}  // namespace

ShellLauncher& SystemShellLauncher() {
  static ShellExecuteLauncher shell;
  return shell;
}

ProgramRunning WatchStartedProgram(int processId) {
  HANDLE process = processId > 0 ? ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION,
                                                 FALSE, static_cast<DWORD>(processId))
                                 : nullptr;
  if (!process) return nullptr;
  std::shared_ptr<void> handle(process, ::CloseHandle);
  return [handle](int32_t* exitCode) { return ProcessRunning(handle.get(), exitCode); };
}

bool FileIsOpenElsewhere(const std::string& path) {
  // A file that some process holds open cannot be opened without sharing.
  HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    ::CloseHandle(handle);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace vm::platform
