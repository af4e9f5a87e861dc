#include "app/settings_panel.h"

#include <algorithm>

#include "platform/settings_store.h"

namespace vm {

TSecurityLevel SettingsPanel::SecurityLevel() const {
  switch (deletion_) {
    case dmDoD:
      return slHigher;
    case dmGutmann:
      return slHighest;
    case dmGermanStandard:
      break;
  }
  return slNormal;
}

void SettingsPanel::SelectCompression(int method) {
  if (method >= cmZlib && method <= cmNone) compression_ = static_cast<TCompressionMethod>(method);
}

void SettingsPanel::SetPriority(int position) {
  priority_ = std::clamp(position, 0, 2);
}

void SettingsPanel::SelectDeletion(int method) {
  if (method >= dmGermanStandard && method <= dmGutmann) {
    deletion_ = static_cast<TDeletionMethod>(method);
  }
}

void SettingsPanel::SelectFormat(int format) {
  if (format == 1 || format == 2) format_ = static_cast<ContainerFormat>(format);
}

void SettingsPanel::Reload(const platform::AppSettings& settings) {
  if (settings.store().ValueExists(platform::AppSettings::kKey, "Compression")) {
    if (const auto compression = settings.Compression()) SelectCompression(*compression);
    if (const auto priority = settings.Priority()) SetPriority(*priority);
  }
  if (const auto deletion = settings.Deletion()) SelectDeletion(*deletion);
  if (const auto verify = settings.VerifyBeforeShred()) verifyBeforeShred_ = *verify;
  if (const auto format = settings.ContainerFormat()) SelectFormat(*format);
  if (const auto name = settings.SfxTarget()) {
    if (const auto target = SfxTargetNamed(*name)) target_ = *target;
  }
}

bool SettingsPanel::Apply(platform::AppSettings& settings) const {
  return settings.SetPanelChoices(compression_, priority_, deletion_, verifyBeforeShred_,
                                  static_cast<int>(format_), std::string(SfxTargetName(target_)));
}

}  // namespace vm
