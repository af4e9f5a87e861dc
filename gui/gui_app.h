// The program around the main window: the arguments it answers without a window, the check for
// a display, and the start of the window.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QApplication;

namespace vm::gui {

// "--help" and "-h" print the usage, "--version" the version, both on standard output; the
// exit code is returned. nullopt for every other command line.
std::optional<int> HandleInformationArguments(const std::vector<std::string>& args);

// The usage text.
std::string UsageText();
// What the program says when it finds no display.
std::string NoDisplayText();

// True when a platform for windows is at hand: QT_QPA_PLATFORM is set, or DISPLAY or
// WAYLAND_DISPLAY is.
bool DisplayAvailable();
// Turns the toolkit's fatal "cannot connect to the display" into the no-display message and a
// plain exit instead of an abort.
void InstallFatalDisplayHandler();

// Styles the application, opens the main window, runs its start-up over `args` and the event
// loop. Returns the program's exit code.
int RunMainWindow(QApplication& app, const std::vector<std::string>& args);

}  // namespace vm::gui
