// The engine of the windows: the one of the terminal, plus opening a decrypted file with the
// desktop's default application.
#pragma once

#include "stubs/common/engine_backend.h"

namespace vm::stubs {

class DesktopEngine : public EngineBackend {
 public:
  using EngineBackend::EngineBackend;
  // Raises vm::Exception with the cause when no program could be started for the file.
  void OpenFile(const std::string& path) override;
  void OpenFileAndWait(const std::string& path) override;
};

}  // namespace vm::stubs
