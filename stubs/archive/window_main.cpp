// The window of bundleSFX, carried inside it and started by it where it can open.
#include "stubs/archive/archive_window.h"
#include "stubs/common/stub_app.h"

int main(int argc, char** argv) {
  return vm::stubs::RunWindowProgram<vm::stubs::ArchiveWindow, vm::stubs::ArchiveSetup>(argc, argv);
}
