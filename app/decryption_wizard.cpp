#include "app/decryption_wizard.h"

#include "app/batch_state.h"
#include "app/decryption_batch.h"
#include "app/settings_panel.h"
#include "app/wizard_checks.h"
#include "app/wizard_messages.h"
#include "platform/paths.h"

namespace vm {

DecryptionWizard::DecryptionWizard(FileList& rows, std::string homeFolder)
    : rows_(rows),
      home_(std::move(homeFolder)),
      outputFolder_(home_),
      outputDialogFolder_(home_) {}

int DecryptionWizard::CancelCaption() const {
  if (afterRun_) return msg::kStartOverCaption;
  return resetDone_ ? msg::kCancelCaption : 0;
}

int DecryptionWizard::CountMessage() const {
  return resetDone_ && rows_.Empty() ? msg::kNoContainersSelected : 0;
}

void DecryptionWizard::SetModeBox(DecryptionMode box, bool checked) {
  if (checked) mode_ = box;
  Changed();
}

void DecryptionWizard::SetOutputFolder(const std::string& folder) {
  outputFolder_ = folder;
  Changed();
}

void DecryptionWizard::OutputFolderChosen(const std::string& folder) {
  outputDialogFolder_ = platform::IncludeTrailingSlash(folder);
  SetOutputFolder(outputDialogFolder_);
}

void DecryptionWizard::SetPassword(std::string_view text) {
  password_ = SecretBytes(std::string(text));
  Changed();
}

void DecryptionWizard::SetOpenAfter(bool checked) {
  openAfter_ = checked;
  Changed();
}

void DecryptionWizard::SetDeleteAfterAccess(bool checked) {
  deleteAfter_ = checked;
  Changed();
}

int DecryptionWizard::FilesComplaint() const {
  return rows_.Empty() ? msg::kAddContainersFirst : 0;
}

int DecryptionWizard::ChoicesComplaint() const {
  return mode_ == DecryptionMode::kCopies && !IsUsableOutputPath(outputFolder_)
             ? msg::kInvalidDecryptOutput
             : 0;
}

int DecryptionWizard::PasswordComplaint() const {
  return password_.empty() ? msg::kEnterPassword : 0;
}

void DecryptionWizard::Next() {
  if (page_ != kStepFiles && page_ != kStepChoices) return;
  const int complaint = page_ == kStepFiles ? FilesComplaint() : ChoicesComplaint();
  if (complaint != 0) {
    Complain(complaint);
    return;
  }
  ShowPage(page_ == kStepFiles ? kStepChoices : kStepPassword);
}

void DecryptionWizard::Back() {
  if (page_ == kStepChoices || page_ == kStepPassword) {
    ShowPage(static_cast<WizardPage>(page_ - 1));
  }
}

void DecryptionWizard::ShowPage(WizardPage page) {
  page_ = page;
  Changed();
}

void DecryptionWizard::Finish(const DecryptionRunContext& context) {
  if (page_ != kStepPassword || running_) return;
  if (const int complaint = PasswordComplaint()) {
    Complain(complaint);
    return;
  }
  running_ = true;
  afterRun_ = false;
  page_ = kStepProgress;
  Changed();
  if (view_) view_->RunStarting(ListKind::kDecryption);
  RunDecryptionBatch(Options(context.settings), context.view, context.state, context.language);
  running_ = false;
  afterRun_ = true;
  password_ = SecretBytes();
  Changed();
}

void DecryptionWizard::CancelClicked(TBatchState& state) {
  if (running_) {
    CancelDecryption(state);
    return;
  }
  if (page_ == kStepProgress) Reset();
}

void DecryptionWizard::Reset() {
  rows_.Clear();
  resetDone_ = true;
  afterRun_ = false;
  if (view_) view_->ListCleared(ListKind::kDecryption, msg::kNoContainersSelected);
  password_ = SecretBytes();
  openAfter_ = true;
  deleteAfter_ = false;
  outputFolder_ = outputDialogFolder_ = home_;
  page_ = kStepFiles;
  Changed();
}

TDecryptionOptions DecryptionWizard::Options(const SettingsPanel& settings) const {
  TDecryptionOptions options;
  options.Files = rows_.Rows();
  options.DecryptOriginals = mode_ == DecryptionMode::kOriginals;
  options.OutputDir = outputFolder_;
  options.Password = password_;
  options.OpenAfter = openAfter_;
  options.DeleteAfterAccess = deleteAfter_ && DeleteAfterAccessEnabled();
  options.ShredLevel = settings.SecurityLevel();
  return options;
}

void DecryptionWizard::Changed() {
  if (view_) view_->WizardChanged(ListKind::kDecryption);
}

void DecryptionWizard::Complain(int message) {
  if (view_) view_->Complain(ListKind::kDecryption, page_, message);
}

}  // namespace vm
