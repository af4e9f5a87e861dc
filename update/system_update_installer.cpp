#include "update/system_update_installer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <string>

#include "platform/code_signature/code_signature.h"
#include "platform/update_program.h"

#ifndef VM_UPDATE_PUBLIC_KEY
#error "VM_UPDATE_PUBLIC_KEY comes from CMake"
#endif

namespace vm::update {
namespace {

// How long the hand-over watches the package manager's start before this program ends.
constexpr int kHandOverSettleMs = 1000;

}  // namespace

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
  if (!platform::kUpdateIsPackage) {
    if (QProcess::startDetached(QString::fromStdString(file), {})) return true;
    if (error) *error = "cannot start " + file;
    return false;
  }
  const std::vector<std::string> command = PackageInstallCommand(file, error);
  if (command.empty()) return false;
  QStringList arguments;
  for (size_t i = 1; i < command.size(); ++i) arguments << QString::fromStdString(command[i]);
  // A child that outlives this program: its output goes where this program's goes and it reads
  // nothing, so nothing ties it to this program once that has ended. It is never deleted, as
  // deleting it would end it.
  auto* process = new QProcess;
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  process->start(QString::fromStdString(command[0]), arguments);
  const auto failed = [&](const std::string& cause) {
    if (error) *error = cause;
    delete process;
    return false;
  };
  if (!process->waitForStarted()) {
    return failed("cannot start " + command[0] + ": " + process->errorString().toStdString());
  }
  // A pkexec that ends at once has installed nothing: no authentication agent, no permission,
  // or the password dialog closed straight away.
  if (process->waitForFinished(kHandOverSettleMs) &&
      (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)) {
    return failed("pkexec ended at once with status " + std::to_string(process->exitCode()));
  }
  return true;
}

void SystemUpdateInstaller::EndProgram() {
  // At once: the installation replaces this program, and no closing step may run in between.
  std::_Exit(0);
}

}  // namespace vm::update
