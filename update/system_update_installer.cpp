#include "update/system_update_installer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdlib>

#include "platform/code_signature/code_signature.h"
#include "platform/update_program.h"

#ifndef VM_UPDATE_PUBLIC_KEY
#error "VM_UPDATE_PUBLIC_KEY comes from CMake"
#endif

namespace vm::update {

std::string BuiltInPublisher() {
  return VM_UPDATE_PUBLIC_KEY;
}

std::vector<std::string> PackageInstallCommand(const std::string& package, std::string* error) {
  std::vector<std::string> command;
  for (const char* tool : {"pkexec", "apt-get"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (found.isEmpty()) {
      if (error) *error = std::string(tool) + " is not installed";
      return {};
    }
    command.push_back(found.toStdString());
  }
  command.insert(command.end(), {"install", "--yes", package});
  return command;
}

bool SystemUpdateInstaller::VerifyProgram(const std::string& program, const std::string& signature,
                                          std::string* error) {
  return platform::VerifyProgramSignature(program, signature, publisher_, error);
}

bool SystemUpdateInstaller::StartInstallation(const std::string& file, std::string* error) {
  std::vector<std::string> command = {file};
  if (platform::kUpdateIsPackage) {
    command = PackageInstallCommand(file, error);
    if (command.empty()) return false;
  }
  QStringList arguments;
  for (size_t i = 1; i < command.size(); ++i) arguments << QString::fromStdString(command[i]);
  if (QProcess::startDetached(QString::fromStdString(command[0]), arguments)) return true;
  if (error) *error = "cannot start " + command[0];
  return false;
}

void SystemUpdateInstaller::EndProgram() {
  // At once: the installation replaces this program, and no closing step may run in between.
  std::_Exit(0);
}

}  // namespace vm::update
