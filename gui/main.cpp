// vaultmere: the guided window over the engine. Without a display it says so and ends; the
// command-line tool vaultmere-cli does the same work on a terminal.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/gui_app.h"
#include "platform/core_dumps.h"
#include "platform/secret_memory.h"

int main(int argc, char** argv) {
  vm::platform::TurnOffCoreDumps();
  vm::platform::GuardSecretMemory();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (auto code = vm::gui::HandleInformationArguments(args)) return *code;
  if (!vm::gui::DisplayAvailable()) {
    std::fputs(vm::gui::NoDisplayText().c_str(), stderr);
    return 2;
  }
  vm::gui::InstallFatalDisplayHandler();
  QApplication app(argc, argv);
  return vm::gui::RunMainWindow(app, args);
}
