// vaultmereSFX: a self-decrypting file. It carries one encrypted file behind its own program
// image and recreates it after asking for the password, in its window where Qt 6 and a display
// are there, else in the terminal.
#include "platform/paths.h"
#include "stubs/single/single_terminal.h"
#include "stubs/terminal/carried_window.h"
#include "stubs/terminal/terminal_main.h"

extern "C" const unsigned char vm_window_image[];
extern "C" const unsigned char vm_window_image_end[];

int main(int argc, char** argv) {
  using namespace vm::stubs;
  return StubMain(
      {argv + 1, argv + argc}, argv[0], StubKind::kSingleFile,
      [](const StubPlaces& places, StubEngine& engine, TerminalSession& session) {
        return RunSingleTerminal(
            {places.ownProgramPath, places.tempFolder, places.homeFolder, places.german}, engine,
            session);
      },
      [&] {
        return RunCarriedWindow(vm_window_image, vm_window_image_end, argv[0],
                                vm::platform::ProgramPath());
      });
}
