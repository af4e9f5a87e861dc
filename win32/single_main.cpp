// vaultmereSFX.exe: a self-decrypting file. It carries one encrypted file behind its own
// program image and recreates it after asking for the password.
#include <windows.h>

#include "win32/single_window.h"
#include "win32/stub_start.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return vm::win32::RunStub<vm::win32::SingleWindow, vm::stubs::SingleSetup>();
}
