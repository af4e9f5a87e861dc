// vaultmereSFX: a self-decrypting file. It carries one encrypted file behind its own program
// image and recreates it after asking for the password.
#include "stubs/common/stub_app.h"
#include "stubs/single/single_window.h"

int main(int argc, char** argv) {
  return vm::stubs::RunStub<vm::stubs::SingleWindow, vm::stubs::SingleSetup>(
      argc, argv, vm::stubs::StubKind::kSingleFile);
}
