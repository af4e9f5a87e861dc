// The update channel of the window that the Update panel's tests start: instead of a server,
// a script that answers on the window's thread after a short delay, chosen by the variable
// VM_TEST_UPDATE_SCRIPT: "offer" (the default) offers version 4.300 of 2048 KB and sends a
// download that stops halfway until it is cancelled; "unreachable" reaches no server.
#include <cstdlib>
#include <string>

#include "win32/window/update_channel.h"

namespace vm::win32 {
namespace {

// The unreachable server takes its time, so that the values can be seen pending.
constexpr UINT kOfferMs = 400, kUnreachableMs = 2000, kProgressMs = 150;
constexpr int64_t kStep = 100 * 1024, kStop = 1024 * 1024;

class ScriptedUpdateChannel : public UpdateChannel, UpdateTransfers, UpdateInstaller {
 public:
  ScriptedUpdateChannel() {
    const char* script = std::getenv("VM_TEST_UPDATE_SCRIPT");
    reachable_ = !script || std::string(script) != "unreachable";
    self_ = this;
  }
  ~ScriptedUpdateChannel() override { self_ = nullptr; }

  UpdateTransfers& Transfers() override { return *this; }
  UpdateInstaller& Installer() override { return *this; }
  void Attach(UpdateCheck& check) override { check_ = &check; }

  bool ConnectedToInternet() override { return true; }
  void FetchUpdateInfo() override {
    SetTimer(nullptr, 0, reachable_ ? kOfferMs : kUnreachableMs, Answer);
  }
  void FetchFile(const std::string&, const std::string&, int64_t) override {
    received_ = 0;
    download_ = SetTimer(nullptr, 0, kProgressMs, Progress);
  }
  void AbortFile() override {
    if (!download_) return;
    KillTimer(nullptr, download_);
    download_ = 0;
    check_->HTTPGetUpdateError();
  }

  bool HasPublisher() const override { return true; }
  bool VerifyProgram(const std::string&, const std::string&, std::string* error) override {
    *error = "scripted";
    return false;
  }
  bool StartInstallation(const std::string&, std::string* error) override {
    *error = "scripted";
    return false;
  }
  void EndProgram() override { ExitProcess(0); }

 private:
  static void CALLBACK Answer(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (!self_ || !self_->check_) return;
    if (self_->reachable_) {
      self_->check_->HTTPGetDoneString("[data full]\nVersion=4.300\nSize=2048 KB\n");
    } else {
      self_->check_->HTTPGetError();
    }
  }
  static void CALLBACK Progress(HWND, UINT, UINT_PTR, DWORD) {
    if (!self_ || !self_->download_ || self_->received_ >= kStop) return;
    self_->received_ += kStep;
    self_->check_->HTTPGetUpdateProgress(self_->received_);
  }

  static inline ScriptedUpdateChannel* self_ = nullptr;
  UpdateCheck* check_ = nullptr;
  bool reachable_ = true;
  UINT_PTR download_ = 0;
  int64_t received_ = 0;
};

}  // namespace

std::unique_ptr<UpdateChannel> MakeUpdateChannel(HWND, platform::AppSettings&) {
  return std::make_unique<ScriptedUpdateChannel>();
}

}  // namespace vm::win32
