#include "app/decryption_wizard.h"

#include "app/batch_state.h"
#include "app/decryption_batch.h"
#include "app/settings_panel.h"
#include "app/wizard_checks.h"
#include "app/messages.h"
#include "platform/paths.h"

namespace vm {

DecryptionWizard::DecryptionWizard(FileList& rows, std::string homeFolder)
    : WizardPages(ListKind::kDecryption),
      rows_(rows),
      home_(std::move(homeFolder)),
      outputFolder_(home_),
      outputDialogFolder_(home_) {}

int DecryptionWizard::CountMessage() const {
  return ResetDone() && rows_.Empty() ? msg::kNoContainersSelected : 0;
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

int DecryptionWizard::RestingMessage(WizardPage step) {
  return step == kStepPassword ? msg::kEnterPasswordAndFinish : msg::kClickNext;
}

int DecryptionWizard::PasswordComplaint() const {
  return password_.empty() ? msg::kEnterPassword : 0;
}

void DecryptionWizard::Finish(const DecryptionRunContext& context) {
  if (!StartRun(PasswordComplaint())) return;
  const TBatchResult result =
      RunDecryptionBatch(Options(context.settings), context.view, context.state, context.language);
  EndRun();
  password_ = SecretBytes();
  // A refused password is no lost job: the list, the mode and the folder wait for another one.
  if (result.Done == 0 && result.PasswordRefused > 0) BackToPassword();
  Changed();
}

void DecryptionWizard::CancelClicked(TBatchState& state) {
  if (Running()) {
    CancelDecryption(state);
    return;
  }
  if (Page() == kStepProgress) Reset();
}

void DecryptionWizard::Reset() {
  rows_.Clear();
  ResetPages(msg::kNoContainersSelected);
  password_ = SecretBytes();
  openAfter_ = true;
  deleteAfter_ = false;
  outputFolder_ = outputDialogFolder_ = home_;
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

}  // namespace vm
