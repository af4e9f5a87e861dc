
#include <chrono>
#include <thread>

#include "platform/shell_open.h"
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

int32_t ShellOpenAndWait(const std::string& file, const std::function<void()>& pump,
                         const ShellWaitTiming& timing) {
  std::string message;
  int pid = -1;
  if (!CurrentShellLauncher().Launch(file, true, &pid, &message)) return -1;
  HANDLE process = pid > 0 ? ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                           static_cast<DWORD>(pid))
                           : nullptr;
  int32_t exitCode = 0;
  bool running = process != nullptr;
  const auto poll = std::chrono::milliseconds(timing.pollMs > 0 ? timing.pollMs : 1);
  auto quietSince = std::chrono::steady_clock::now();
  for (;;) {
    if (running) running = ProcessRunning(process, &exitCode);
    const bool busy = running || FileIsOpenElsewhere(file);
    const auto now = std::chrono::steady_clock::now();
    if (busy) {
      quietSince = now;
    } else if (now - quietSince >= std::chrono::milliseconds(timing.settleMs)) {
      break;
    }
    if (pump) pump();
    std::this_thread::sleep_for(poll);
  }
  if (process) ::CloseHandle(process);
  return exitCode;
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
