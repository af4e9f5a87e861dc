// The installer of the running program: checks a new version against the publisher named at
// build time and hands it to the system.
#pragma once

#include <string>
#include <vector>

#include "app/update_check.h"

namespace vm::update {

// The publisher the program was built to trust (VM_UPDATE_PUBLIC_KEY on Linux: an Ed25519
// public key as hex digits; empty when the build names none, and then there is no update
// channel).
std::string BuiltInPublisher();

// The command that installs the Debian package `package` (a full path) as the administrator:
// pkexec asks for the password through the desktop's authentication agent, then apt-get
// installs the package with whatever it depends on, without further questions. Empty, with the
// cause in `error`, when the system lacks pkexec or apt-get.
std::vector<std::string> PackageInstallCommand(const std::string& package, std::string* error);

class SystemUpdateInstaller : public UpdateInstaller {
 public:
  explicit SystemUpdateInstaller(std::string publisher = BuiltInPublisher())
      : publisher_(std::move(publisher)) {}

  bool HasPublisher() const override { return !publisher_.empty(); }
  bool VerifyProgram(const std::string& program, const std::string& signature,
                     std::string* error) override;
  // A package goes to PackageInstallCommand, which must not end with an error within a second;
  // a setup program is started without arguments. Either goes on once this program has ended.
  bool StartInstallation(const std::string& file, std::string* error) override;
  void EndProgram() override;

 private:
  std::string publisher_;
};

}  // namespace vm::update
