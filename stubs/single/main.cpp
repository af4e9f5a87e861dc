// vaultmereSFX: a self-decrypting file. It carries one encrypted file behind its own program
// image and recreates it after asking for the password.
#include <QApplication>

#include "stubs/common/engine_backend.h"
#include "stubs/common/stub_app.h"
#include "stubs/single/single_window.h"
#include "ui/pump.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const auto start = vm::stubs::StartStub(app);
  if (!start) return 1;

  vm::stubs::EngineBackend engine(vm::ui::EventPump());
  vm::stubs::SingleSetup setup;
  setup.ownProgramPath = start->ownProgramPath;
  setup.tempFolder = start->tempFolder;
  setup.homeFolder = start->homeFolder;
  setup.german = start->language == vm::ui::Language::kGerman;

  vm::stubs::SingleWindow window(setup, engine);
  window.show();
  return app.exec();
}
