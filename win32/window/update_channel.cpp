#include "win32/window/update_channel.h"

#include <functional>

#include "update/setup_update_installer_win32.h"
#include "update/windows_update_check_win32.h"
#include "update/winhttp_update_transfers_win32.h"

namespace vm::win32 {
namespace {

// The transfers over WinHTTP, whose events reach the window as kRunTaskMessage, and the setup
// programs checked by their Authenticode signature. A build without a signer name has no
// publisher: the check then fetches nothing and the Update panel says where new versions come
// from.
class WindowsUpdateChannel : public UpdateChannel {
 public:
  WindowsUpdateChannel(HWND window, platform::AppSettings& settings)
      : transfers_(update::ConfiguredUpdateServerAddress(settings),
                   [window](std::function<void()> task) {
                     auto* held = new std::function<void()>(std::move(task));
                     if (!PostMessageW(window, kRunTaskMessage, 0, LPARAM(held))) delete held;
                   }) {}

  UpdateTransfers& Transfers() override { return transfers_; }
  UpdateInstaller& Installer() override { return installer_; }
  void Attach(UpdateCheck& check) override { transfers_.Attach(check); }

 private:
  update::WinHttpUpdateTransfers transfers_;
  update::SetupUpdateInstaller installer_;
};

}  // namespace

std::unique_ptr<UpdateChannel> MakeUpdateChannel(HWND window, platform::AppSettings& settings) {
  return std::make_unique<WindowsUpdateChannel>(window, settings);
}

}  // namespace vm::win32
