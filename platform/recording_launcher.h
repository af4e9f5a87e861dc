// Test support: a launcher that starts nothing and remembers which files it was asked to open,
// and whether each existed at that moment, and the addresses it was handed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell_open.h"

namespace vm::testing {

class RecordingLauncher : public platform::ShellLauncher {
 public:
  bool Launch(const std::string& file, bool, int* processId, std::string* error) override {
    opened.push_back(file);
    existedWhenOpened = std::filesystem::exists(file);
    if (processId) *processId = -1;
    if (!filesOpen) *error = "No application is registered for files of this type.";
    return filesOpen;
  }
  bool LaunchAddress(const std::string& address, std::string* error) override {
    addresses.push_back(address);
    if (!addressesOpen) *error = "No program is set up to open addresses of this kind.";
    return addressesOpen;
  }
  std::vector<std::string> opened;
  std::vector<std::string> addresses;
  bool addressesOpen = true;
  bool existedWhenOpened = false;
  bool filesOpen = true;
};

}  // namespace vm::testing
