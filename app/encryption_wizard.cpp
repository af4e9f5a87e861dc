#include "app/encryption_wizard.h"

#include "app/batch_state.h"
#include "app/batch_support.h"
#include "app/batch_view.h"
#include "app/encryption_batch.h"
#include "app/language.h"
#include "app/messages.h"
#include "app/settings_panel.h"
#include "payload/payload_names.h"
#include "platform/paths.h"

namespace vm {
namespace {

// "sample.exe" on Windows, "sample.run" on Linux: a program of the system it runs on.
const std::string kArchiveName = "sample" + std::string(ProgramSuffix(kNativeSfxTarget));
constexpr const char* kJobName = "encryption.vmf";
constexpr const char* kJobDialogName = "task.vmf";

}  // namespace

EncryptionWizard::EncryptionWizard(FileList& rows, std::string homeFolder, DateLocale dates)
    : WizardPages(ListKind::kEncryption),
      rows_(rows),
      home_(std::move(homeFolder)),
      dates_(std::move(dates)),
      outputFolder_(home_),
      archiveFile_(home_ + kArchiveName),
      jobFile_(home_ + kJobName),
      outputDialogFolder_(home_),
      archiveDialogFile_(home_ + kArchiveName),
      jobDialogFile_(home_ + kJobDialogName) {}

int EncryptionWizard::CountMessage() const {
  return ResetDone() && rows_.Empty() ? msg::kNoFilesSelected : 0;
}

void EncryptionWizard::SetModeBox(EncryptionMode box, bool checked) {
  if (checked) mode_ = box;
  // Unchecking the box of the chosen mode leaves it checked: the face shows it again.
  Changed();
}

void EncryptionWizard::SetOutputFolder(const std::string& folder) {
  outputFolder_ = folder;
  Changed();
}

void EncryptionWizard::SetArchiveFile(const std::string& path) {
  archiveFile_ = path;
  Changed();
}

void EncryptionWizard::SetJobFile(const std::string& path) {
  jobFile_ = path;
  Changed();
}

void EncryptionWizard::OutputFolderChosen(const std::string& folder) {
  outputDialogFolder_ = platform::IncludeTrailingSlash(folder);
  SetOutputFolder(outputDialogFolder_);
}

void EncryptionWizard::ArchiveFileChosen(const std::string& path) {
  archiveDialogFile_ = path;
  SetArchiveFile(path);
}

void EncryptionWizard::JobFileChosen(const std::string& path) {
  jobDialogFile_ = path;
  SetJobFile(path);
}

void EncryptionWizard::SetSelfExtracting(bool checked) {
  selfExtracting_ = checked;
  Changed();
}

void EncryptionWizard::SetSaveJob(bool checked) {
  saveJob_ = checked;
  Changed();
}

void EncryptionWizard::SetPassword(std::string_view text) {
  password_ = SecretBytes(std::string(text));
  strength_ = PasswordStrengthPosition(password_.str(), dates_);
  Changed();
}

void EncryptionWizard::SetPasswordRepeat(std::string_view text) {
  repeat_ = SecretBytes(std::string(text));
  Changed();
}

void EncryptionWizard::TakeJob(const JobFileContent& job, const std::string& path) {
  // The flags are taken in the file's order, so the last one set decides; none set leaves the
  // mode as it was.
  if (job.EncryptOriginals.value_or(false)) mode_ = EncryptionMode::kOriginals;
  if (job.CreateCopies.value_or(false)) mode_ = EncryptionMode::kCopies;
  if (job.OutputDir) outputFolder_ = outputDialogFolder_ = *job.OutputDir;
  if (job.CreateArchive.value_or(false)) mode_ = EncryptionMode::kArchive;
  if (job.ArchiveFile) archiveFile_ = archiveDialogFile_ = *job.ArchiveFile;
  if (job.SelfExtracting) selfExtracting_ = *job.SelfExtracting;
  if (job.Complete()) {
    saveJob_ = true;
    jobFile_ = jobDialogFile_ = path;
  }
  Changed();
}

int EncryptionWizard::FilesComplaint() const {
  return rows_.Empty() ? msg::kAddFilesFirst : 0;
}

int EncryptionWizard::ChoicesComplaint() const {
  if (mode_ == EncryptionMode::kCopies && !IsUsableOutputPath(outputFolder_)) {
    return msg::kInvalidOutputFolder;
  }
  if (mode_ == EncryptionMode::kArchive && !IsUsableArchivePath(archiveFile_)) {
    return msg::kInvalidArchiveFile;
  }
  return 0;
}

int EncryptionWizard::RestingMessage(WizardPage step) {
  return step == kStepPassword ? msg::kEnterPasswordTwice : msg::kClickNext;
}

int EncryptionWizard::PasswordComplaint() const {
  return password_.empty() || password_.str() != repeat_.str() ? msg::kPasswordsDiffer : 0;
}

void EncryptionWizard::Finish(const EncryptionRunContext& context) {
  const int complaint = PasswordComplaint();
  // Shredding cannot be undone: asked once, before anything is touched; Cancel stays here.
  if (complaint == 0 && Page() == kStepPassword && !Running() &&
      mode_ == EncryptionMode::kOriginals &&
      !context.view.Confirm(FillIn(BatchText(context.language, TBatchText::kShredOriginalsQuestion),
                                   {std::to_string(rows_.Rows().size())}))) {
    return;
  }
  if (!StartRun(complaint)) return;
  if (saveJob_) vm::SaveJob(jobFile_, rows_.Rows(), Job(), context.language, context.warnings);
  const TEncryptionOptions options =
      Options(context.settings, context.programFolder, context.tempPath);
  RunEncryptionBatch(options, context.view, context.state, context.language);
  EndRun();
  ClearPasswords();
  Changed();
}

void EncryptionWizard::CancelClicked(TBatchState& state) {
  if (Running()) {
    CancelEncryption(state);
    return;
  }
  if (Page() == kStepProgress) Reset();
}

void EncryptionWizard::Reset() {
  rows_.Clear();
  ResetPages(msg::kNoFilesSelected);
  ClearPasswords();
  selfExtracting_ = false;
  saveJob_ = false;
  jobFile_ = jobDialogFile_ = home_ + kJobName;
  outputFolder_ = outputDialogFolder_ = home_;
  archiveFile_ = archiveDialogFile_ = home_ + kArchiveName;
  Changed();
}

TEncryptionOptions EncryptionWizard::Options(const SettingsPanel& settings,
                                             const std::string& programFolder,
                                             const std::string& tempPath) const {
  TEncryptionOptions options;
  options.Files = rows_.Rows();
  options.Mode = mode_;
  options.OutputDir = outputFolder_;
  options.ArchiveFile = archiveFile_;
  options.Password = password_;
  options.SelfExtracting = selfExtracting_ && SelfExtractingEnabled();
  options.Compression = settings.Compression();
  options.Priority = settings.Priority();
  options.ShredLevel = settings.SecurityLevel();
  options.VerifyBeforeShred = settings.VerifyBeforeShred();
  options.Container.format = settings.Format();
  options.Target = settings.Target();
  options.ProgramFolder = programFolder;
  options.TempPath = tempPath;
  return options;
}

JobSettings EncryptionWizard::Job() const {
  JobSettings job;
  job.Mode = mode_;
  job.OutputDir = outputFolder_;
  job.ArchiveFile = archiveFile_;
  job.SelfExtracting = selfExtracting_;
  return job;
}

void EncryptionWizard::ClearPasswords() {
  password_ = SecretBytes();
  repeat_ = SecretBytes();
  strength_ = PasswordStrengthPosition("", dates_);
}

}  // namespace vm
