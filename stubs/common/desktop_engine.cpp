#include "stubs/common/desktop_engine.h"

#include "platform/shell_open.h"

namespace vm::stubs {

void DesktopEngine::OpenFile(const std::string& path) {
  platform::ShellOpen(path);
}

void DesktopEngine::OpenFileAndWait(const std::string& path) {
  platform::ShellOpenAndWait(path, pump());
}

}  // namespace vm::stubs
