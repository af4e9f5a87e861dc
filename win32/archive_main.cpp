// bundleSFX.exe: a self-extracting encrypted archive. It carries one encrypted ZIP archive
// behind its own program image, lists it after asking for the password and extracts the chosen
// files.
#include <windows.h>

#include "win32/archive_window.h"
#include "win32/stub_start.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return vm::win32::RunStub<vm::win32::ArchiveWindow, vm::stubs::ArchiveSetup>();
}
