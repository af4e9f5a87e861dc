// vaultmere.exe: the main window of Vaultmere on Windows.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/crash_report.h"
#include "platform/crash_handler.h"
#include "platform/paths.h"
#include "platform/wide_path.h"
#include "win32/window/main_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  vm::platform::InstallCrashHandler(vm::CrashReportPath(vm::platform::AppDataDir()),
                                    vm::CrashReportHeading());
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(vm::platform::WideToUtf8(arguments[i]));
  LocalFree(arguments);

  vm::win32::MainWindow window;
  if (!window.Create(args, showCommand)) return 1;
  const int code = window.Run();
  CoUninitialize();
  return code;
}
