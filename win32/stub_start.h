// Start-up shared by both self-extracting programs on Windows: the common controls, the
// language, the user's temporary folder and the program's own file, and the run of the window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "stubs/common/desktop_engine.h"

namespace vm::win32 {

struct StubStart {
  std::string ownProgramPath;
  std::string tempFolder;  // ending in "/"
  std::string homeFolder;
  bool german = false;
};

// Keeps the process's secrets out of error reports and swap, loads the common controls and
// finds the folders; leftovers of an ended run are removed first. When the temporary folder is unusable, tells the user and returns nullopt.
std::optional<StubStart> StartStub();

// Runs a `Window` on a `Setup` of the program's own file and folders over the real engine until
// the window is closed.
template <typename Window, typename Setup>
int RunStub() {
  const auto start = StartStub();
  if (!start) return 1;
  Setup setup;
  setup.ownProgramPath = start->ownProgramPath;
  setup.tempFolder = start->tempFolder;
  setup.homeFolder = start->homeFolder;
  setup.german = start->german;
  Window* window = nullptr;
  stubs::DesktopEngine engine([&window] {
    if (window) window->Pump();
  });
  Window made(setup, engine);
  window = &made;
  return made.Run();
}

}  // namespace vm::win32
