// vaultmereSFX: a self-decrypting file. It carries one encrypted file behind its own program
// image and recreates it after asking for the password, in its window or in the terminal.
#include "stubs/common/stub_app.h"
#include "stubs/single/single_terminal.h"
#include "stubs/single/single_window.h"
#include "stubs/terminal/terminal_main.h"

int main(int argc, char** argv) {
  using namespace vm::stubs;
  return StubMain(
      {argv + 1, argv + argc}, argv[0], StubKind::kSingleFile,
      [](const StubPlaces& places, StubEngine& engine, TerminalSession& session) {
        return RunSingleTerminal(
            {places.ownProgramPath, places.tempFolder, places.homeFolder, places.german}, engine,
            session);
      },
      [&]() -> std::optional<int> { return RunStub<SingleWindow, SingleSetup>(argc, argv); });
}
