// bundleSFX: a self-extracting encrypted archive. It carries one encrypted ZIP archive behind
// its own program image, lists it after asking for the password and extracts the chosen files.
#include "stubs/archive/archive_window.h"
#include "stubs/common/stub_app.h"

int main(int argc, char** argv) {
  return vm::stubs::RunStub<vm::stubs::ArchiveWindow, vm::stubs::ArchiveSetup>(
      argc, argv, vm::stubs::StubKind::kArchive);
}
