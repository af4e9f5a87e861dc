// The decryption wizard without a window: its list, its mode, the output folder, the password,
// the boxes of step 3, the page in view, the checks of each step, the run and the reset after
// it. Faces drive it as they drive EncryptionWizard.
#pragma once

#include <string>
#include <string_view>

#include "app/decryption_options.h"
#include "app/file_list.h"
#include "app/wizard_model_view.h"
#include "app/wizard_pages.h"
#include "base/secure_wipe.h"

namespace vm {

class Language;
class SettingsPanel;
class TBatchView;
struct TBatchState;

enum class DecryptionMode { kOriginals, kCopies };

struct DecryptionRunContext {
  TBatchView& view;
  TBatchState& state;
  const Language& language;
  const SettingsPanel& settings;  // the deletion level
};

class DecryptionWizard : public WizardPages {
 public:
  DecryptionWizard(FileList& rows, std::string homeFolder);

  // ---- State ----
  FileList& Rows() { return rows_; }
  const FileList& Rows() const { return rows_; }
  DecryptionMode Mode() const { return mode_; }
  bool IsChecked(DecryptionMode box) const { return mode_ == box; }
  const std::string& OutputFolder() const { return outputFolder_; }
  bool OutputFolderEnabled() const { return mode_ == DecryptionMode::kCopies; }
  const std::string& OutputDialogFolder() const { return outputDialogFolder_; }
  const SecretBytes& Password() const { return password_; }
  bool OpenAfter() const { return openAfter_; }
  bool DeleteAfterAccess() const { return deleteAfter_; }
  // "Delete after access" is enabled exactly when the originals are not decrypted in place.
  bool DeleteAfterAccessEnabled() const { return mode_ != DecryptionMode::kOriginals; }
  // Str99 on the count label while the list is empty after a reset; 0 when the count shows.
  int CountMessage() const;

  // ---- Input, from any origin ----
  void SetModeBox(DecryptionMode box, bool checked);
  void SetOutputFolder(const std::string& folder);
  void OutputFolderChosen(const std::string& folder);
  void SetPassword(std::string_view text);
  void SetOpenAfter(bool checked);
  void SetDeleteAfterAccess(bool checked);

  // ---- Steps ----
  int FilesComplaint() const;
  int ChoicesComplaint() const;
  int PasswordComplaint() const;
  // What a step's instruction line shows while no check complains: Str77, Str77, Str97.
  static int RestingMessage(WizardPage step);
  void Next() { WizardPages::Next(FilesComplaint(), ChoicesComplaint()); }
  void Finish(const DecryptionRunContext& context);
  void CancelClicked(TBatchState& state);
  void Reset();

  TDecryptionOptions Options(const SettingsPanel& settings) const;

 private:
  FileList& rows_;
  std::string home_;
  DecryptionMode mode_ = DecryptionMode::kOriginals;
  std::string outputFolder_;
  std::string outputDialogFolder_;
  SecretBytes password_;
  bool openAfter_ = true;
  bool deleteAfter_ = false;
};

}  // namespace vm
