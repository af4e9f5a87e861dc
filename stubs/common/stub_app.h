// Start-up shared by both self-extracting programs: the application object's look and
// language, the user's temporary folder and the program's own file, and the run of the window.
#pragma once

#include <QApplication>
#include <optional>
#include <string>

#include "shredder/leftovers.h"
#include "platform/core_dumps.h"
#include "platform/paths.h"
#include "platform/secret_memory.h"
#include "stubs/common/desktop_engine.h"
#include "ui/language.h"
#include "ui/pump.h"

namespace vm::stubs {

struct StubStart {
  ui::Language language;
  std::string ownProgramPath;  // the running program file
  std::string tempFolder;      // ending in "/"
  std::string homeFolder;
};

// Styles the application, chooses the language and finds the folders; `ownProgramPath` is the
// program file that carries the payload. When the temporary folder is unusable (a link planted
// in its place, someone else's folder), tells the user and returns nullopt: the program must end.
std::optional<StubStart> StartStub(QApplication& app, const std::string& ownProgramPath);

// Makes SIGINT, SIGTERM and SIGHUP close `window` the way its close button does.
void CloseOnTerminationSignals(QWidget& window);

// The window of a stub program: starts the application, opens a `Window` on a `Setup` of the
// program file `ownProgramPath` and the user's folders over the real engine, and runs until the
// program ends. Leftovers of a crashed run are removed first.
template <typename Window, typename Setup>
int RunStub(int& argc, char** argv, const std::string& ownProgramPath) {
  RemoveLeftoversOfEndedRuns();
  QApplication app(argc, argv);
  const auto start = StartStub(app, ownProgramPath);
  if (!start) return 1;

  DesktopEngine engine(ui::EventPump());
  Setup setup;
  setup.ownProgramPath = start->ownProgramPath;
  setup.tempFolder = start->tempFolder;
  setup.homeFolder = start->homeFolder;
  setup.german = start->language == ui::Language::kGerman;

  Window window(setup, engine);
  CloseOnTerminationSignals(window);
  window.show();
  return app.exec();
}

// The whole of a window program's main(). The program that carries it starts it from memory:
// first with "--probe", which only opens the application (the loader found Qt, and Qt a
// display) and ends with 0; then with "--program PATH", PATH being the program file with the
// payload, which it shows the window for. Started on its own, it takes its own file.
template <typename Window, typename Setup>
int RunWindowProgram(int argc, char** argv) {
  platform::TurnOffCoreDumps();
  platform::GuardSecretMemory();
  if (argc >= 2 && std::string(argv[1]) == "--probe") {
    QApplication app(argc, argv);
    return 0;
  }
  std::string ownProgramPath = platform::ProgramPath();
  if (argc >= 3 && std::string(argv[1]) == "--program") {
    ownProgramPath = argv[2];
    argv[2] = argv[0];  // the application sees the program's name and what follows PATH
    argv += 2;
    argc -= 2;
  }
  return RunStub<Window, Setup>(argc, argv, ownProgramPath);
}

}  // namespace vm::stubs
