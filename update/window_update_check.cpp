#include "update/window_update_check.h"

#include <QAbstractButton>

#include "update/system_update_installer.h"
#include "update/update_server.h"

namespace vm::update {
namespace {

std::unique_ptr<UpdateInstaller> OwnInstaller(const UpdateSetup& setup) {
  if (setup.installer) return nullptr;
  return std::make_unique<SystemUpdateInstaller>();
}

}  // namespace

WindowUpdateCheck::WindowUpdateCheck(const UpdateSetup& setup, const WindowUpdateParts& parts,
                                     platform::AppSettings& settings, const Language& language,
                                     const std::string& appDataDir, const std::string& thisVersion)
    : transfers_(setup.server.value_or(ConfiguredUpdateServer(settings)), setup.connected,
                 setup.limits),
      ownInstaller_(OwnInstaller(setup)),
      view_(parts.controls, parts.showPanel, parts.markAvailable, parts.dialogParent),
      check_(view_, transfers_, setup.installer ? *setup.installer : *ownInstaller_, language,
             settings, appDataDir, thisVersion) {
  transfers_.Attach(check_);
  QObject::connect(parts.controls.download, &QAbstractButton::clicked, parts.controls.download,
                   [this] { check_.ButtonUpdateDownloadClick(); });
  QObject::connect(parts.controls.cancel, &QAbstractButton::clicked, parts.controls.cancel,
                   [this] { check_.ButtonUpdateCancelClick(); });
  QObject::connect(parts.checkAtStartup, &QAbstractButton::clicked, parts.checkAtStartup,
                   [this](bool checked) { check_.CheckBoxUpdateStartupClick(checked); });
}

}  // namespace vm::update
