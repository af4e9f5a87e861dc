// The encryption wizard without a window: its list, its one mode, the paths and boxes of its
// steps 2 and 3, the passwords and their strength, the page in view, the checks that guard each
// step, the run and the reset after it. The window, and the command line, drive it; a face
// shows its state through WizardModelView and forwards every input to it.
#pragma once

#include <string>
#include <string_view>

#include "app/encryption_options.h"
#include "app/file_list.h"
#include "app/job_file.h"
#include "app/wizard_checks.h"
#include "app/wizard_model_view.h"
#include "app/wizard_pages.h"
#include "base/secure_wipe.h"

namespace vm {

class Language;
class SettingsPanel;
class TBatchView;
class WizardView;
struct TBatchState;

// What a run needs beyond the wizard's own choices.
struct EncryptionRunContext {
  TBatchView& view;            // the progress page
  TBatchState& state;          // the run flags shared with the window
  const Language& language;
  const SettingsPanel& settings;  // compression, priority, deletion, verification, format
  std::string programFolder;   // the stubs, with a trailing "/"
  std::string tempPath;        // the private temporary folder, with a trailing "/"
  WizardView& warnings;        // a job that cannot be saved is told here
};

class EncryptionWizard : public WizardPages {
 public:
  // `rows` is the encryption list; `homeFolder` (with a trailing "/") is where the paths start.
  EncryptionWizard(FileList& rows, std::string homeFolder, DateLocale dates = {});

  // ---- State ----
  FileList& Rows() { return rows_; }
  const FileList& Rows() const { return rows_; }
  EncryptionMode Mode() const { return mode_; }
  // A mode box is checked exactly when its mode is the one chosen.
  bool IsChecked(EncryptionMode box) const { return mode_ == box; }
  const std::string& OutputFolder() const { return outputFolder_; }
  const std::string& ArchiveFile() const { return archiveFile_; }
  bool OutputFolderEnabled() const { return mode_ == EncryptionMode::kCopies; }
  bool ArchiveFileEnabled() const { return mode_ == EncryptionMode::kArchive; }
  // The self-extracting box is enabled exactly when the archive mode is not chosen.
  bool SelfExtractingEnabled() const { return mode_ != EncryptionMode::kArchive; }
  bool SelfExtracting() const { return selfExtracting_; }
  bool SaveJob() const { return saveJob_; }
  bool JobFileEnabled() const { return saveJob_; }
  const std::string& JobFile() const { return jobFile_; }
  // Where the dialogs start.
  const std::string& OutputDialogFolder() const { return outputDialogFolder_; }
  const std::string& ArchiveDialogFile() const { return archiveDialogFile_; }
  const std::string& JobDialogFile() const { return jobDialogFile_; }
  const SecretBytes& Password() const { return password_; }
  const SecretBytes& PasswordRepeat() const { return repeat_; }
  // The strength bar's position, 0 to 100.
  int StrengthPosition() const { return strength_; }
  // The message the list's count label shows while the list is empty after a reset (Str94);
  // 0 when the count is shown.
  int CountMessage() const;

  // ---- Input, from any origin ----
  // A mode box switched on or off: checking one unchecks the others; the only checked box
  // cannot be unchecked.
  void SetModeBox(EncryptionMode box, bool checked);
  void ChooseMode(EncryptionMode mode) { SetModeBox(mode, true); }
  void SetOutputFolder(const std::string& folder);
  void SetArchiveFile(const std::string& path);
  void SetJobFile(const std::string& path);
  // From the dialogs: the field and the dialog's next start.
  void OutputFolderChosen(const std::string& folder);
  void ArchiveFileChosen(const std::string& path);
  void JobFileChosen(const std::string& path);
  void SetSelfExtracting(bool checked);
  void SetSaveJob(bool checked);
  void SetPassword(std::string_view text);
  void SetPasswordRepeat(std::string_view text);
  // The choices of a loaded job; `path` becomes the job to save back into when the job was
  // complete.
  void TakeJob(const JobFileContent& job, const std::string& path);

  // ---- Steps ----
  // The checks, in the order the steps make them; each gives the number of its complaint or 0.
  int FilesComplaint() const;
  int ChoicesComplaint() const;
  int PasswordComplaint() const;
  // What a step's instruction line shows while no check complains: Str77, Str77, Str92.
  static int RestingMessage(WizardPage step);
  // "Weiter" on steps 1 and 2 ("Zurück" and the pages: WizardPages).
  void Next() { WizardPages::Next(FilesComplaint(), ChoicesComplaint()); }
  // "Fertig": the password check, then the progress page, the job saved when asked for, and
  // the run; the passwords are cleared when it ends.
  void Finish(const EncryptionRunContext& context);
  // The cancel button: during a run it cancels it; after it, it resets the wizard.
  void CancelClicked(TBatchState& state);
  // Back to step 1 with an empty list, no passwords and the paths of the start; the mode stays.
  void Reset();

  // ---- What a run is made of ----
  TEncryptionOptions Options(const SettingsPanel& settings, const std::string& programFolder,
                             const std::string& tempPath) const;
  JobSettings Job() const;

 private:
  void ClearPasswords();

  FileList& rows_;
  std::string home_;
  DateLocale dates_;
  EncryptionMode mode_ = EncryptionMode::kOriginals;
  std::string outputFolder_;
  std::string archiveFile_;
  std::string jobFile_;
  std::string outputDialogFolder_;
  std::string archiveDialogFile_;
  std::string jobDialogFile_;
  bool selfExtracting_ = false;
  bool saveJob_ = false;
  SecretBytes password_;
  SecretBytes repeat_;
  int strength_ = 0;
};

}  // namespace vm
