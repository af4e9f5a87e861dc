// The update check of a release build, run as the window runs it but without a window, for
// scripts/test-release.sh: the real settings (UpdateServer names the server), the real WinHTTP
// transfers and the installer with the signer name the build was made with, which starts the
// verified setup program and ends this program.
//
//   vm_release_update_driver.exe signer           prints the built-in signer name
//   vm_release_update_driver.exe update VERSION   checks for an update as installed VERSION
//
// "update" prints what the Update panel shows, one event a line; it ends with status 0 once
// the setup program has been started (the installer ends the program), 1 after the download
// error, 2 when no newer version is offered and 3 when nothing happens within a minute.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/language.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "update/setup_update_installer_win32.h"
#include "update/tests/window_tasks.h"
#include "update/windows_update_check_win32.h"

namespace {

void Print(const std::string& line) {
  // At once: the installer ends the program without flushing anything.
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
}

class PrintingPanel : public vm::UpdatePanelView {
 public:
  bool offered = false;
  bool failed = false;
  bool answered = false;

  void SetUpdateValues(const std::string& current, const std::string& available,
                       const std::string& size) override {
    Print("values " + current + " " + available + " " + size);
    size_ = size;
    answered = true;
  }
  std::string AvailableSizeText() const override { return size_; }
  void SetDownloadButtonVisible(bool visible) override {
    Print(visible ? "download button" : "no download button");
    offered = visible;
  }
  void SetDownloadProgressVisible(bool visible) override {
    if (visible) Print("downloading");
  }
  void SetProgressRange(int) override {}
  void SetProgressPosition(int) override {}
  bool UpdatePanelVisible() const override { return true; }
  void ShowUpdatePanel() override {}
  void MarkUpdateAvailable() override {}
  void ShowDownloadError(const std::string& instruction, const std::string&,
                         const std::string&) override {
    Print("download error: " + instruction);
    failed = true;
  }
  void PumpEvents() override {}
  void ShowNoUpdateChannel(const std::string& installed, const std::string& note) override {
    Print("no update channel " + installed + ": " + note);
    answered = true;
  }
  void ShowInstallationNotice(const std::string& text) override { Print("notice " + text); }

 private:
  std::string size_;
};

// The installer of the build, saying what it found and did.
class PrintingInstaller : public vm::update::SetupUpdateInstaller {
 public:
  bool VerifyProgram(const std::string& program, const std::string& signature,
                     std::string* error) override {
    const bool verified = SetupUpdateInstaller::VerifyProgram(program, signature, error);
    Print(verified ? "verified " + program : "refused: " + *error);
    return verified;
  }
  bool StartInstallation(const std::string& file, std::string* error) override {
    const bool started = SetupUpdateInstaller::StartInstallation(file, error);
    Print(started ? "started " + file : "not started: " + *error);
    return started;
  }
};

int CheckForUpdate(const std::string& installedVersion) {
  vm::platform::SettingsStore store;
  vm::platform::AppSettings settings(store);
  vm::Language language;
  language.Load("en", nullptr, nullptr);
  vm::update::testing::WindowTasks tasks;
  PrintingPanel panel;
  PrintingInstaller installer;
  vm::update::WindowsUpdateSetup setup;
  setup.installer = &installer;
  vm::update::WindowsUpdateCheck update(setup, panel, tasks.Post(), settings, language,
                                        vm::platform::AppDataDir(), installedVersion);
  update.check().LabelUpdateClick();
  if (!tasks.RunUntil([&] { return panel.answered; })) return 3;
  if (!panel.offered) return 2;
  update.check().ButtonUpdateDownloadClick();
  // A started setup program ends this program inside the loop.
  if (!tasks.RunUntil([&] { return panel.failed; }, std::chrono::minutes(1))) return 3;
  const std::string failure = update.transfers().LastFailure();
  if (!failure.empty()) Print("transfer: " + failure);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "signer" && argc == 2) {
    Print(vm::update::BuiltInSignerName());
    return 0;
  }
  if (command == "update" && argc == 3) return CheckForUpdate(argv[2]);
  std::fprintf(stderr, "usage: vm_release_update_driver.exe signer | update VERSION\n");
  return 64;
}
