#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>

#include "platform/crash_handler.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

// Fixed buffers: the handler must not allocate.
wchar_t reportPath[32768];
char heading[256];
volatile LONG reporting = 0;

void Put(HANDLE file, const char* text) {
  DWORD written = 0;
  ::WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

const char* ExceptionName(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
      return "access violation";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      return "illegal instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return "integer division by zero";
    case EXCEPTION_STACK_OVERFLOW:
      return "stack overflow";
    case EXCEPTION_IN_PAGE_ERROR:
      return "page error";
    case EXCEPTION_DATATYPE_MISALIGNMENT:
      return "misaligned data";
    case EXCEPTION_PRIV_INSTRUCTION:
      return "privileged instruction";
    default:
      return "fatal exception";
  }
}

// Writes the report: the heading, the cause and the return addresses of the stack, each as an
// offset into the program so that it can be looked up in the build's symbols. No memory
// content is written, so no password or file content can reach the report.
void WriteReport(const char* cause, const void* address) {
  if (::InterlockedExchange(&reporting, 1) != 0) return;
  HANDLE file = ::CreateFileW(reportPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const auto base = reinterpret_cast<uintptr_t>(::GetModuleHandleW(nullptr));
  char line[128];
  Put(file, heading);
  Put(file, "\n");
  Put(file, cause);
  if (address) {
    std::snprintf(line, sizeof line, " at program+0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address) - base));
    Put(file, line);
  }
  Put(file, "\n\nBacktrace:\n");
  void* frames[64];
  const USHORT count = ::RtlCaptureStackBackTrace(0, 64, frames, nullptr);
  for (USHORT i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "program+0x%llx\n",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(frames[i]) - base));
    Put(file, line);
  }
  ::FlushFileBuffers(file);
  ::CloseHandle(file);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info) {
  char cause[96];
  const DWORD code = info->ExceptionRecord->ExceptionCode;
  std::snprintf(cause, sizeof cause, "Exception 0x%08lX: %s", static_cast<unsigned long>(code),
                ExceptionName(code));
  WriteReport(cause, info->ExceptionRecord->ExceptionAddress);
  // The process ends as it would have, without the system's error dialog or a memory dump.
  return EXCEPTION_EXECUTE_HANDLER;
}

void OnTerminate() {
  static char cause[600];
  std::strcpy(cause, "Uncaught exception: unknown");
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      std::snprintf(cause, sizeof cause, "Uncaught exception: %s", e.what());
    } catch (...) {
    }
  }
  WriteReport(cause, nullptr);
  std::abort();
}

}  // namespace

void InstallCrashHandler(const std::string& path, const std::string& text) {
  const std::wstring wide = WidePath(path);
  std::wcsncpy(reportPath, wide.c_str(), sizeof reportPath / sizeof reportPath[0] - 1);
  std::strncpy(heading, text.c_str(), sizeof heading - 1);
  reporting = 0;
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  ::SetUnhandledExceptionFilter(OnUnhandledException);
  std::set_terminate(OnTerminate);
}

}  // namespace vm::platform
