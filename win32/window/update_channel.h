// The update channel of the Windows window: the transfers that fetch the update information
// and the setup program, and the installer that checks and starts a downloaded one. A build
// whose installer knows no publisher has no channel, and the Update panel says so.
#pragma once

#include <windows.h>

#include <memory>

#include "app/update_check.h"

namespace vm {
namespace platform {
class AppSettings;
}
}  // namespace vm

namespace vm::win32 {

// The message that carries a task of the channel (a heap-held std::function<void()>, in
// lParam) to the window's thread, which runs and deletes it.
inline constexpr UINT kRunTaskMessage = WM_APP + 1;

class UpdateChannel {
 public:
  virtual ~UpdateChannel() = default;
  virtual UpdateTransfers& Transfers() = 0;
  virtual UpdateInstaller& Installer() = 0;
  // The check that the transfers report to; their events must reach it on the thread of
  // `window`, the window's own.
  virtual void Attach(UpdateCheck& check) = 0;
};

// The channel of this build, for the window `window`, with the server named by `settings`.
std::unique_ptr<UpdateChannel> MakeUpdateChannel(HWND window, platform::AppSettings& settings);

}  // namespace vm::win32
