#include "win32/stub_start.h"

#include <commctrl.h>
#include <objbase.h>

#include "base/exception.h"
#include "platform/core_dumps.h"
#include "platform/paths.h"
#include "platform/secret_memory.h"
#include "platform/system_language.h"
#include "shredder/leftovers.h"
#include "win32/stub_window.h"

namespace vm::win32 {

std::optional<StubStart> StartStub() {
  platform::TurnOffCoreDumps();
  platform::GuardSecretMemory();
  RemoveLeftoversOfEndedRuns();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS |
                                                     ICC_LISTVIEW_CLASSES | ICC_LINK_CLASS |
                                                     ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // The folder dialog is a shell object.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

  StubStart start;
  start.german = platform::SystemLanguageIsGerman();
  start.ownProgramPath = platform::ProgramPath();
  start.homeFolder = platform::HomeFolder();
  try {
    start.tempFolder = platform::VmrTempPath();
  } catch (const Exception& e) {
    MessageBoxW(nullptr, Wide(e.what()).c_str(), L"Vaultmere", MB_OK | MB_ICONWARNING);
    return std::nullopt;
  }
  return start;
}

}  // namespace vm::win32
