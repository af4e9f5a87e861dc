// vaultmere.exe: the main window of Vaultmere on Windows.
#include <windows.h>
// The headers below need <windows.h> first.
#include <objbase.h>

#include "app/crash_report.h"
#include "platform/core_dumps.h"
#include "platform/crash_handler.h"
#include "platform/paths.h"
#include "platform/program_arguments.h"
#include "platform/secret_memory.h"
#include "win32/window/main_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  // Before any password or key is held: no error report with the heap, secrets kept from swap.
  vm::platform::TurnOffCoreDumps();
  vm::platform::GuardSecretMemory();
  vm::platform::InstallCrashHandler(vm::CrashReportPath(vm::platform::AppDataDir()),
                                    vm::CrashReportHeading());
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  vm::win32::MainWindow window;
  if (!window.Create(vm::platform::ProgramArguments(0, nullptr), showCommand)) return 1;
  const int code = window.Run();
  CoUninitialize();
  return code;
}
