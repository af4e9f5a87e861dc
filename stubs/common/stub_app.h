// Start-up shared by both self-extracting programs: the application object's look and
// language, the user's temporary folder and the program's own file, and the run of the window.
#pragma once

#include <QApplication>
#include <optional>
#include <string>

#include "shredder/leftovers.h"
#include "stubs/common/engine_backend.h"
#include "ui/language.h"
#include "ui/pump.h"

namespace vm::stubs {

struct StubStart {
  ui::Language language;
  std::string ownProgramPath;  // the running program file
  std::string tempFolder;      // ending in "/"
  std::string homeFolder;
};

// Styles the application, chooses the language and finds the folders. When the temporary
// folder is unusable (a link planted in its place, someone else's folder), tells the user and
// returns nullopt: the program must end.
std::optional<StubStart> StartStub(QApplication& app);

// Makes SIGINT, SIGTERM and SIGHUP close `window` the way its close button does.
void CloseOnTerminationSignals(QWidget& window);

// The window of a stub program: starts the application, opens a `Window` on a `Setup` of the
// program's own file and folders over the real engine, and runs until the program ends.
// Leftovers of a crashed run are removed first.
template <typename Window, typename Setup>
int RunStub(int& argc, char** argv) {
  RemoveLeftoversOfEndedRuns();
  QApplication app(argc, argv);
  const auto start = StartStub(app);
  if (!start) return 1;

  EngineBackend engine(ui::EventPump());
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

}  // namespace vm::stubs
