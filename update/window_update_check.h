// The update check of a window, assembled: the two transfers, the installer, the panel's
// binding and the check itself, with the panel's buttons and check box connected to it.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/update_check.h"
#include "update/network_update_transfers.h"
#include "update/update_panel_binding.h"
#include "update/update_setup.h"

class QAbstractButton;

namespace vm {
class Language;
namespace platform {
class AppSettings;
}
}  // namespace vm

namespace vm::update {

struct WindowUpdateParts {
  UpdatePanelControls controls;
  QAbstractButton* checkAtStartup = nullptr;  // CheckBoxUpdateStartup
  std::function<void()> showPanel;            // see UpdatePanelBinding
  std::function<void()> markAvailable;
  QWidget* dialogParent = nullptr;
};

class WindowUpdateCheck {
 public:
  // `appDataDir` ends in "/"; `thisVersion` is the running program's version text.
  WindowUpdateCheck(const UpdateSetup& setup, const WindowUpdateParts& parts,
                    platform::AppSettings& settings, const Language& language,
                    const std::string& appDataDir, const std::string& thisVersion);

  UpdateCheck& check() { return check_; }

 private:
  NetworkUpdateTransfers transfers_;
  std::unique_ptr<UpdateInstaller> ownInstaller_;
  UpdatePanelBinding view_;
  UpdateCheck check_;
};

}  // namespace vm::update
