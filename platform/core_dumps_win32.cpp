#include "platform/core_dumps.h"
#include "platform/windows_api.h"

namespace vm::platform {

void TurnOffCoreDumps() {
  // Looked up at run time: the mingw-w64 header of error reporting does not compile on its own.
  using SetFlags = HRESULT(WINAPI*)(DWORD);
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  const FARPROC found = kernel ? ::GetProcAddress(kernel, "WerSetFlags") : nullptr;
  constexpr DWORD kNoHeap = 1;  // WER_FAULT_REPORTING_FLAG_NOHEAP
  if (found) reinterpret_cast<SetFlags>(reinterpret_cast<void*>(found))(kNoHeap);
}

}  // namespace vm::platform
