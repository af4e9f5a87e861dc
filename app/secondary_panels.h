// The secondary panels of the main window (settings, update, information): at most one lies
// over the wizard page in view, and the rules of what opens, closes and reloads them.
#pragma once

#include "app/wizard_switch.h"

namespace vm {

class SettingsPanel;
namespace platform {
class AppSettings;
}

enum class SecondaryPanel { kNone, kSettings, kUpdate, kInformation };

class SecondaryPanels {
 public:
  SecondaryPanels(SettingsPanel& settings, const platform::AppSettings& store)
      : settings_(settings), store_(store) {}

  SecondaryPanel Shown() const { return shown_; }
  bool Covered() const { return shown_ != SecondaryPanel::kNone; }

  // LabelSettings, the update check's panel and LabelSupport: that panel in front, the others
  // hidden. The information panel reloads the settings panel's choices from the store first,
  // as its Cancel does.
  void Show(SecondaryPanel panel);
  // Apply, Cancel and OK hide their own panel.
  void Hide(SecondaryPanel panel);
  // A switch to a wizard hides the panels it names.
  void HideFor(PanelsToHide panels);
  // Escape leaves the panel in view: the settings panel as its Cancel (the stored choices come
  // back), the others as their OK.
  void Escape();
  // Cancel of the settings panel: the stored choices come back and the panel goes.
  void CancelSettings();

 private:
  SettingsPanel& settings_;
  const platform::AppSettings& store_;
  SecondaryPanel shown_ = SecondaryPanel::kNone;
};

}  // namespace vm
