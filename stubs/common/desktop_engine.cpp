#include "stubs/common/desktop_engine.h"

#include "base/exception.h"
#include "platform/shell_open.h"

namespace vm::stubs {

void DesktopEngine::OpenFile(const std::string& path) {
  std::string error;
  if (!platform::ShellOpen(path, &error)) throw Exception(error);
}

void DesktopEngine::OpenFileAndWait(const std::string& path) {
  platform::ShellOpenAndWait(path, pump());
}

}  // namespace vm::stubs
