// What both wizard models share: the page in view, the face told of every change and
// complaint, and the run with the cancel button's two roles around it.
#pragma once

#include "app/file_list.h"
#include "app/wizard_model_view.h"

namespace vm {

class WizardPages {
 public:
  void SetView(WizardModelView* view) { view_ = view; }

  WizardPage Page() const { return page_; }
  bool Running() const { return running_; }
  // The message the cancel button carries: Str30 after a run, Str95 after a reset, 0 for the
  // button's own caption.
  int CancelCaption() const;

  // "Zurück" on steps 2 and 3.
  void Back();
  // Shows `page` (the wizard switch brings back the page a wizard showed last).
  void ShowPage(WizardPage page);

 protected:
  explicit WizardPages(ListKind kind) : kind_(kind) {}

  // "Weiter" on steps 1 and 2: the step in view goes on unless its check complains.
  void Next(int filesComplaint, int choicesComplaint);
  // "Fertig" on step 3: false after the complaint when `complaint` is set; else the progress
  // page is in view and the run starts.
  bool StartRun(int complaint);
  void EndRun();
  // After a run that came to nothing because its password was refused: the password step
  // again, everything else as it was, the cancel button a cancel button once more.
  void BackToPassword();
  // The part of a reset both share: the list's count label shows `countMessage`, step 1 comes
  // into view (shown by the caller's Changed).
  void ResetPages(int countMessage);
  bool ResetDone() const { return resetDone_; }

  void Changed();
  void Complain(int message);

 private:
  ListKind kind_;
  WizardModelView* view_ = nullptr;
  WizardPage page_ = kStepFiles;
  bool running_ = false;
  bool afterRun_ = false;
  bool resetDone_ = false;
};

}  // namespace vm
