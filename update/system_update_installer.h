// The installer of the running program: checks a setup program against the publisher named at
// build time and starts it on its own.
#pragma once

#include <string>

#include "app/update_check.h"

namespace vm::update {

// The publisher the program was built to trust (VM_UPDATE_PUBLIC_KEY on Linux: an Ed25519
// public key as hex digits; empty when the build names none, and then nothing verifies).
std::string BuiltInPublisher();

class SystemUpdateInstaller : public UpdateInstaller {
 public:
  explicit SystemUpdateInstaller(std::string publisher = BuiltInPublisher())
      : publisher_(std::move(publisher)) {}

  bool VerifyProgram(const std::string& program, const std::string& signature,
                     std::string* error) override;
  // Starts the program detached from this one, without arguments, in the current folder.
  bool StartProgram(const std::string& program, std::string* error) override;
  void EndProgram() override;

 private:
  std::string publisher_;
};

}  // namespace vm::update
