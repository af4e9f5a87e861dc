// The installer of the running program on Windows: a downloaded setup program must carry the
// Authenticode signature of the publisher named at build time (VM_UPDATE_SIGNER_NAME), and is
// started from the very file that was checked.
#pragma once

#include <string>

#include "app/update_check.h"
#include "platform/code_signature/setup_program.h"

namespace vm::update {

// The common name of the publisher's code-signing certificate that the program was built to
// trust; empty when the build names none, and then there is no update channel.
std::string BuiltInSignerName();

class SetupUpdateInstaller : public UpdateInstaller {
 public:
  explicit SetupUpdateInstaller(std::string signerName = BuiltInSignerName())
      : signerName_(std::move(signerName)) {}

  bool HasPublisher() const override { return !signerName_.empty(); }
  // Opens the program and keeps it open, so that nobody can change or replace it, then checks
  // its signature (platform/code_signature/setup_program.h). The signature file is unused: the
  // signature is inside the program.
  bool VerifyProgram(const std::string& program, const std::string& signature,
                     std::string* error) override;
  // Starts the program last verified, which must be `file`, without arguments.
  bool StartInstallation(const std::string& file, std::string* error) override;
  void EndProgram() override;

 private:
  std::string signerName_;
  platform::SetupProgram program_;
};

}  // namespace vm::update
