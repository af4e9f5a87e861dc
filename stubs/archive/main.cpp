// bundleSFX: a self-extracting encrypted archive. It carries one encrypted ZIP archive behind
// its own program image, lists it after asking for the password and extracts the chosen files,
// in its window where Qt 6 and a display are there, else in the terminal.
#include "stubs/archive/archive_terminal.h"
#include "stubs/terminal/terminal_main.h"

// The window program, compressed (stubs/CMakeLists.txt).
extern "C" const unsigned char vm_window_image[];
extern "C" const unsigned char vm_window_image_end[];

int main(int argc, char** argv) {
  return vm::stubs::StubMain(argc, argv, vm::stubs::StubKind::kArchive,
                             vm::stubs::RunArchiveTerminal, vm_window_image, vm_window_image_end);
}
