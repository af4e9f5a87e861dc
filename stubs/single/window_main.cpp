// The window of vaultmereSFX, carried inside it and started by it where it can open.
#include "stubs/common/stub_app.h"
#include "stubs/single/single_window.h"

int main(int argc, char** argv) {
  return vm::stubs::RunWindowProgram<vm::stubs::SingleWindow, vm::stubs::SingleSetup>(argc, argv);
}
