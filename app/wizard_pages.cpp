#include "app/wizard_pages.h"

#include "app/messages.h"

namespace vm {

int WizardPages::CancelCaption() const {
  if (afterRun_) return msg::kStartOverCaption;
  return resetDone_ ? msg::kCancelCaption : 0;
}

void WizardPages::Back() {
  if (page_ == kStepChoices || page_ == kStepPassword) {
    ShowPage(static_cast<WizardPage>(page_ - 1));
  }
}

void WizardPages::ShowPage(WizardPage page) {
  page_ = page;
  Changed();
}

void WizardPages::Next(int filesComplaint, int choicesComplaint) {
  if (page_ != kStepFiles && page_ != kStepChoices) return;
  const int complaint = page_ == kStepFiles ? filesComplaint : choicesComplaint;
  if (complaint != 0) {
    Complain(complaint);
    return;
  }
  ShowPage(page_ == kStepFiles ? kStepChoices : kStepPassword);
}

bool WizardPages::StartRun(int complaint) {
  if (page_ != kStepPassword || running_) return false;
  if (complaint != 0) {
    Complain(complaint);
    return false;
  }
  running_ = true;
  afterRun_ = false;
  page_ = kStepProgress;
  Changed();
  if (view_) view_->RunStarting(kind_);
  return true;
}

void WizardPages::EndRun() {
  running_ = false;
  afterRun_ = true;
}

void WizardPages::BackToPassword() {
  afterRun_ = false;
  resetDone_ = true;  // the button carried Str30 at the run's end: it reads Str95 again
  page_ = kStepPassword;
}

void WizardPages::ResetPages(int countMessage) {
  resetDone_ = true;
  afterRun_ = false;
  if (view_) view_->ListCleared(kind_, countMessage);
  page_ = kStepFiles;
}

void WizardPages::Changed() {
  if (view_) view_->WizardChanged(kind_);
}

void WizardPages::Complain(int message) {
  if (view_) view_->Complain(kind_, page_, message);
}

}  // namespace vm
