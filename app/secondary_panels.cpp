#include "app/secondary_panels.h"

#include "app/settings_panel.h"

namespace vm {

void SecondaryPanels::Show(SecondaryPanel panel) {
  if (panel == SecondaryPanel::kInformation) settings_.Reload(store_);
  shown_ = panel;
}

void SecondaryPanels::Hide(SecondaryPanel panel) {
  if (shown_ == panel) shown_ = SecondaryPanel::kNone;
}

void SecondaryPanels::HideFor(PanelsToHide panels) {
  if (panels == PanelsToHide::kAll) {
    shown_ = SecondaryPanel::kNone;
  } else {
    Hide(SecondaryPanel::kInformation);
  }
}

void SecondaryPanels::Escape() {
  if (shown_ == SecondaryPanel::kSettings) {
    CancelSettings();
  } else {
    shown_ = SecondaryPanel::kNone;
  }
}

void SecondaryPanels::CancelSettings() {
  settings_.Reload(store_);
  Hide(SecondaryPanel::kSettings);
}

}  // namespace vm
