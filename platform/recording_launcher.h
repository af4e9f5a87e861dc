// Test support: a launcher that starts nothing and remembers which files it was asked to open,
// and whether each existed at that moment.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell_open.h"

namespace vm::testing {

class RecordingLauncher : public platform::ShellLauncher {
 public:
  bool Launch(const std::string& file, bool, int* processId, std::string*) override {
    opened.push_back(file);
    existedWhenOpened = std::filesystem::exists(file);
    if (processId) *processId = -1;
    return true;
  }
  std::vector<std::string> opened;
  bool existedWhenOpened = false;
};

}  // namespace vm::testing
