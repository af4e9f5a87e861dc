// bundleSFX: a self-extracting encrypted archive. It carries one encrypted ZIP archive behind
// its own program image, lists it after asking for the password and extracts the chosen files,
// in its window or in the terminal.
#include "stubs/archive/archive_terminal.h"
#include "stubs/archive/archive_window.h"
#include "stubs/common/stub_app.h"
#include "stubs/terminal/terminal_main.h"

int main(int argc, char** argv) {
  using namespace vm::stubs;
  return StubMain(
      {argv + 1, argv + argc}, argv[0], StubKind::kArchive,
      [](const StubPlaces& places, StubEngine& engine, TerminalSession& session) {
        return RunArchiveTerminal(
            {places.ownProgramPath, places.tempFolder, places.homeFolder, places.german}, engine,
            session);
      },
      [&]() -> std::optional<int> { return RunStub<ArchiveWindow, ArchiveSetup>(argc, argv); });
}
