// bundleSFX: a self-extracting encrypted archive. It carries one encrypted ZIP archive behind
// its own program image, lists it after asking for the password and extracts the chosen files.
#include <QApplication>

#include "stubs/archive/archive_window.h"
#include "stubs/common/engine_backend.h"
#include "stubs/common/stub_app.h"
#include "ui/pump.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const auto start = vm::stubs::StartStub(app);
  if (!start) return 1;

  vm::stubs::EngineBackend engine(vm::ui::EventPump());
  vm::stubs::ArchiveSetup setup;
  setup.ownProgramPath = start->ownProgramPath;
  setup.tempFolder = start->tempFolder;
  setup.homeFolder = start->homeFolder;
  setup.german = start->language == vm::ui::Language::kGerman;

  vm::stubs::ArchiveWindow window(setup, engine);
  window.show();
  return app.exec();
}
