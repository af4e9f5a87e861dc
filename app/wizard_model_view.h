// What the wizard models (EncryptionWizard, DecryptionWizard) ask of the face that shows them.
// A face reads the model's whole state again on every change and shows it; every input of the
// user, whatever its origin, goes back to the model.
#pragma once

#include "app/file_list.h"

namespace vm {

// The pages of a wizard.
enum WizardPage { kStepFiles = 1, kStepChoices = 2, kStepPassword = 3, kStepProgress = 4 };

class WizardModelView {
 public:
  virtual ~WizardModelView() = default;
  // The wizard's state changed (page, boxes, enabled states, paths, passwords, meter): show it.
  virtual void WizardChanged(ListKind wizard) = 0;
  // A step's check failed: its instruction line shows the message `message` for a while, then
  // its resting text.
  virtual void Complain(ListKind wizard, WizardPage step, int message) = 0;
  // A run starts on the progress page (in view by now): its lines and bars start empty.
  virtual void RunStarting(ListKind /*wizard*/) {}
  // A reset emptied the list: its count label shows the message `countMessage`.
  virtual void ListCleared(ListKind /*wizard*/, int /*countMessage*/) {}
};

}  // namespace vm
