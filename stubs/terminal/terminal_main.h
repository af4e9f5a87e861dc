// The start of a self-extracting program: --help, --version and usage errors are answered on
// the command line; then the window opens where it can, and otherwise the program works in the
// terminal. Qt-free, so that a program without its window still starts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "stubs/common/stub_engine.h"
#include "stubs/terminal/carried_window.h"
#include "stubs/terminal/terminal_session.h"

namespace vm::stubs {

// Which of the two programs is starting.
enum class StubKind { kSingleFile, kArchive };

// The files and folders of one run.
struct StubPlaces {
  std::string ownProgramPath;  // the running program file, which carries the payload
  std::string tempFolder;      // the user's private temporary folder, ending in "/"
  std::string homeFolder;
  bool german = false;
};

// Runs the program's flow in the terminal and returns its exit code.
using TerminalRun =
    std::function<int(const StubPlaces& places, StubEngine& engine, TerminalSession& session)>;
// Runs the program's window and returns its exit code; nullopt when the window cannot open
// here (the program then works in the terminal).
using WindowRun = std::function<std::optional<int>()>;

// True when the environment names a display (X11, Wayland, or a Qt platform).
bool HasGraphicalSession();

// The whole of a program's main(): `arguments` are those after the program's name.
int StubMain(const std::vector<std::string>& arguments, const std::string& programName,
             StubKind kind, const TerminalRun& terminal, const WindowRun& window);

// The same for a program whose terminal flow is `run` over its `Setup` and whose window program
// it carries, compressed, from `windowBegin` to `windowEnd` (carried_window.h).
template <typename Setup>
int StubMain(int argc, char** argv, StubKind kind,
             int (*run)(const Setup&, StubEngine&, TerminalSession&),
             const unsigned char* windowBegin, const unsigned char* windowEnd) {
  const std::string programName = argv[0];
  return StubMain(
      {argv + 1, argv + argc}, programName, kind,
      [run](const StubPlaces& places, StubEngine& engine, TerminalSession& session) {
        return run({places.ownProgramPath, places.tempFolder, places.homeFolder, places.german},
                   engine, session);
      },
      [&] {
        return RunCarriedWindow(windowBegin, windowEnd, programName, platform::ProgramPath());
      });
}

}  // namespace vm::stubs
