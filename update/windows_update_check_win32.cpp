#include "update/windows_update_check_win32.h"

#include "platform/settings_store.h"
#include "update/setup_update_installer_win32.h"

#ifndef VM_UPDATE_SERVER
#error "VM_UPDATE_SERVER comes from CMake"
#endif

namespace vm::update {
namespace {

std::unique_ptr<UpdateInstaller> OwnInstaller(const WindowsUpdateSetup& setup) {
  if (setup.installer) return nullptr;
  return std::make_unique<SetupUpdateInstaller>();
}

}  // namespace

std::string ConfiguredUpdateServerAddress(const platform::AppSettings& settings) {
  return settings.UpdateServer().value_or(VM_UPDATE_SERVER);
}

WindowsUpdateCheck::WindowsUpdateCheck(const WindowsUpdateSetup& setup, UpdatePanelView& view,
                                       PostToWindow post, platform::AppSettings& settings,
                                       const Language& language, const std::string& appDataDir,
                                       const std::string& thisVersion)
    : transfers_(setup.server.value_or(ConfiguredUpdateServerAddress(settings)), std::move(post),
                 setup.connected, setup.limits),
      ownInstaller_(OwnInstaller(setup)),
      check_(view, transfers_, setup.installer ? *setup.installer : *ownInstaller_, language,
             settings, appDataDir, thisVersion) {
  transfers_.Attach(check_);
}

}  // namespace vm::update
