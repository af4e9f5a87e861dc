// Which of the two wizards is in view and the switch between them. Each wizard keeps the page
// it showed (its model holds it), so switching back brings that page again.
#pragma once

#include <optional>

#include "app/batch_state.h"
#include "app/file_list.h"

namespace vm {

// Who asks for the switch: the wizard buttons, or the program itself (the command line and the
// folder scans bringing a list into view).
enum class SwitchOrigin { kButton, kProgram };

// The secondary panels a switch hides.
enum class PanelsToHide { kInformation, kAll };

class WizardSwitch {
 public:
  explicit WizardSwitch(const TBatchState& run) : run_(run) {}

  ListKind Visible() const { return visible_; }
  // Brings `kind` into view and says which panels to hide: the buttons hide all three, the
  // program only the information panel. Nothing happens while a run is in progress.
  std::optional<PanelsToHide> SwitchTo(ListKind kind, SwitchOrigin origin);

 private:
  const TBatchState& run_;
  ListKind visible_ = ListKind::kEncryption;
};

}  // namespace vm
