#include "app/wizard_switch.h"

namespace vm {

std::optional<PanelsToHide> WizardSwitch::SwitchTo(ListKind kind, SwitchOrigin origin) {
  if (run_.InProgress) return std::nullopt;
  visible_ = kind;
  return origin == SwitchOrigin::kButton ? PanelsToHide::kAll : PanelsToHide::kInformation;
}

}  // namespace vm
