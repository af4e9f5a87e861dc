#include "update/system_update_installer.h"

#include <QProcess>
#include <QString>
#include <cstdlib>

#include "platform/code_signature/code_signature.h"

#ifndef VM_UPDATE_PUBLIC_KEY
#error "VM_UPDATE_PUBLIC_KEY comes from CMake"
#endif

namespace vm::update {

std::string BuiltInPublisher() {
  return VM_UPDATE_PUBLIC_KEY;
}

bool SystemUpdateInstaller::VerifyProgram(const std::string& program, const std::string& signature,
                                          std::string* error) {
  return platform::VerifyProgramSignature(program, signature, publisher_, error);
}

bool SystemUpdateInstaller::StartProgram(const std::string& program, std::string* error) {
  if (QProcess::startDetached(QString::fromStdString(program), {})) return true;
  if (error) *error = "cannot start " + program;
  return false;
}

void SystemUpdateInstaller::EndProgram() {
  // At once: the setup program replaces this one, and no closing step may run in between.
  std::_Exit(0);
}

}  // namespace vm::update
