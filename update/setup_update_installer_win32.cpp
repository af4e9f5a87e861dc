#include "update/setup_update_installer_win32.h"

#include <cstdlib>

#ifndef VM_UPDATE_SIGNER_NAME
#error "VM_UPDATE_SIGNER_NAME comes from CMake"
#endif

namespace vm::update {

std::string BuiltInSignerName() {
  return VM_UPDATE_SIGNER_NAME;
}

bool SetupUpdateInstaller::VerifyProgram(const std::string& program,
                                         const std::string& /*signature*/, std::string* error) {
  if (!HasPublisher()) {
    program_.Close();
    if (error) *error = "this build names no publisher";
    return false;
  }
  if (!program_.Open(program, error)) return false;
  if (program_.Verify(signerName_, error)) return true;
  program_.Close();
  return false;
}

bool SetupUpdateInstaller::StartInstallation(const std::string& file, std::string* error) {
  if (!program_.verified() || program_.path() != file) {
    program_.Close();
    if (error) *error = file + " has not been verified";
    return false;
  }
  return program_.Start({}, error);
}

void SetupUpdateInstaller::EndProgram() {
  // At once: the setup program replaces this program, and no closing step may run in between.
  std::_Exit(0);
}

}  // namespace vm::update
