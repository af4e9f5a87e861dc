// vaultmereSFX: a self-decrypting file. It carries one encrypted file behind its own program
// image and recreates it after asking for the password, in its window where Qt 6 and a display
// are there, else in the terminal.
#include "stubs/single/single_terminal.h"
#include "stubs/terminal/terminal_main.h"

// The window program, compressed (stubs/CMakeLists.txt).
extern "C" const unsigned char vm_window_image[];
extern "C" const unsigned char vm_window_image_end[];

int main(int argc, char** argv) {
  return vm::stubs::StubMain(argc, argv, vm::stubs::StubKind::kSingleFile,
                             vm::stubs::RunSingleTerminal, vm_window_image, vm_window_image_end);
}
