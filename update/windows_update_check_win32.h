// The update check of the Windows window, assembled: the WinHTTP transfers, the installer that
// checks setup programs by their Authenticode signature, and the check itself over the window's
// Update panel (UpdatePanelView). The window forwards its controls' events to check().
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/update_check.h"
#include "update/winhttp_update_transfers_win32.h"

namespace vm {
class Language;
namespace platform {
class AppSettings;
}
}  // namespace vm

namespace vm::update {

// What the check runs with. The defaults are the real ones; tests point the check at a loopback
// server, decide the connection and replace the installer.
struct WindowsUpdateSetup {
  // The update server's base address; the setting UpdateServer (else the built-in one) when
  // not given.
  std::optional<std::string> server;
  // Whether the system is connected; the system's report when empty.
  std::function<bool()> connected;
  WinHttpUpdateTransfers::Limits limits;
  // Verifies and starts setup programs; SetupUpdateInstaller with the built-in signer name when
  // null. The caller keeps ownership.
  UpdateInstaller* installer = nullptr;
};

// The setting UpdateServer when present, else the address the program was built with
// (VM_UPDATE_SERVER).
std::string ConfiguredUpdateServerAddress(const platform::AppSettings& settings);

class WindowsUpdateCheck {
 public:
  // `post` runs a task on the window's thread (see PostToWindow); `appDataDir` ends in a
  // separator; `thisVersion` is the running program's version text.
  WindowsUpdateCheck(const WindowsUpdateSetup& setup, UpdatePanelView& view, PostToWindow post,
                     platform::AppSettings& settings, const Language& language,
                     const std::string& appDataDir, const std::string& thisVersion);

  UpdateCheck& check() { return check_; }
  const WinHttpUpdateTransfers& transfers() const { return transfers_; }

 private:
  WinHttpUpdateTransfers transfers_;
  std::unique_ptr<UpdateInstaller> ownInstaller_;
  UpdateCheck check_;
};

}  // namespace vm::update
