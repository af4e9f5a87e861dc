// Start-up shared by both self-extracting programs: the application object's look and
// language, the user's temporary folder and the program's own file.
#pragma once

#include <QApplication>
#include <optional>
#include <string>

#include "ui/language.h"

namespace vm::stubs {

struct StubStart {
  ui::Language language;
  std::string ownProgramPath;  // the running program file
  std::string tempFolder;      // ending in "/"
  std::string homeFolder;
};

// Styles the application, chooses the language and finds the folders. When the temporary
// folder is unusable (a link planted in its place, someone else's folder), tells the user and
// returns nullopt: the program must end.
std::optional<StubStart> StartStub(QApplication& app);

}  // namespace vm::stubs
