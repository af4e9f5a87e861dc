// What the engine beneath the wizards asks the window to show. Every operation has an empty
// default, so a front end binds only what it displays (the command-line tool binds little).
#pragma once

#include <string>

#include "app/file_list.h"

namespace vm {

class WizardView {
 public:
  virtual ~WizardView() = default;

  // Lets pending user input run; called after every visible change.
  virtual void Pump() {}
  // Disables or enables the main window while lists are filled.
  virtual void SetFormEnabled(bool /*enabled*/) {}
  // Brings the wizard of the list into view.
  virtual void ShowWizard(ListKind /*kind*/) {}
  // The instruction line of the wizard's first step.
  virtual void SetInstruction(ListKind /*kind*/, const std::string& /*text*/) {}
  // The count label of the list.
  virtual void SetFilesCount(ListKind /*kind*/, const std::string& /*text*/) {}
  // A warning box titled "Vaultmere" with OK; `systemModal` for the boxes that must be answered
  // before anything else.
  virtual void Warn(const std::string& /*text*/, bool /*systemModal*/) {}
};

}  // namespace vm
