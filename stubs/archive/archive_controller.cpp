#include "stubs/archive/archive_controller.h"

#include <exception>

#include "base/exception.h"
#include "base/secure_wipe.h"
#include "platform/password.h"
#include "platform/paths.h"
#include "stubs/common/stub_names.h"

namespace vm::stubs {

ArchiveController::ArchiveController(ArchiveSetup setup, StubEngine& engine, ArchiveView& view)
    : setup_(std::move(setup)),
      engine_(engine),
      view_(view),
      texts_(ArchiveTextsFor(setup_.german)) {
  const StubFiles files = StubFilesFor(setup_.ownProgramPath, setup_.tempFolder);
  sourceFile_ = files.payloadCopy;
  targetFile_ = files.decryptedZip;

  state_.instruction = texts_.firstInstruction;
  state_.passwordLabel = texts_.passwordLabel;
  state_.showButtonText = texts_.showButton;
  state_.panelStatus = texts_.panelStatus;
  state_.linkText = texts_.linkText;
  state_.columnFile = texts_.columnFile;
  state_.columnFolder = texts_.columnFolder;
  state_.folderLabel = texts_.folderLabel;
  state_.destination = platform::FolderOf(setup_.ownProgramPath);
  state_.keepStructureText = texts_.keepStructure;
  state_.replaceText = texts_.replaceExisting;
  state_.decryptText = texts_.extractButton;
}

ArchiveController::~ArchiveController() {
  SecureWipe(password_);
}

void ArchiveController::SetPassword(const std::string& text) {
  SecureWipe(password_);
  password_ = text;
}

void ArchiveController::SetDestination(const std::string& folder) {
  state_.destination = folder;
  Show();
}

void ArchiveController::SetKeepStructure(bool checked) {
  state_.keepStructureChecked = checked;
  Show();
}

void ArchiveController::SetReplace(bool checked) {
  state_.replaceChecked = checked;
  Show();
}

void ArchiveController::SetRowChecked(int row, bool checked) {
  CheckRows({row}, checked);
}

void ArchiveController::ShowContent() {
  if (state_.phase != ArchivePhase::kAsking || busy_) return;
  busy_ = true;
  state_.showButtonEnabled = false;
  state_.passwordEnabled = false;
  state_.panelStatus = texts_.statusExtractingPayload;
  state_.panelStatusIsError = false;
  state_.panelStatusVisible = true;
  state_.panelProgress = 0;
  state_.panelProgressVisible = true;
  Show();
  view_.Pump();

  bool extracted = false;
  try {
    extracted = engine_.CopyPayload(setup_.ownProgramPath, sourceFile_);
  } catch (const Exception&) {
    extracted = false;
  }
  if (!extracted) return Fatal(texts_.noPayload);
  if (!engine_.FileExists(sourceFile_)) return Fatal(texts_.copyMissing);

  state_.panelStatus = texts_.statusDecrypting;
  Show();
  view_.Pump();
  bool decoded = false;
  try {
    std::string password = password_;
    struct Wipe {
      std::string& text;
      ~Wipe() { SecureWipe(text); }
    } wipe{password};
    decrypted_ =
        engine_.DecodeToTemporary(sourceFile_, setup_.tempFolder, platform::NameOf(targetFile_),
                                  password, [&](int percent, bool& abort) {
                                    state_.panelProgress = percent;
                                    Show();
                                    view_.Pump();
                                    if (closeRequested_) abort = true;
                                  });
    decoded = true;
  } catch (const std::exception&) {
    // Any failure of the decoder, also running out of memory on a damaged block length; the
    // decoder leaves nothing behind. A stop by closing is one of these too.
    decoded = false;
  }

  if (!decoded || closeRequested_) {
    engine_.DeleteFile(sourceFile_);
    ShredTarget();
    busy_ = false;
    if (closeRequested_) {
      state_.phase = ArchivePhase::kEnded;
      view_.EndProgram();
      return;
    }
    state_.panelStatus = texts_.wrongPassword;
    state_.panelStatusIsError = true;
    state_.panelProgressVisible = false;
    state_.passwordLabelRed = true;
    state_.passwordEnabled = true;
    state_.showButtonEnabled = true;
    Show();
    view_.FocusPassword();
    view_.Beep();
    return;
  }

  engine_.DeleteFile(sourceFile_);
  state_.panelStatus = texts_.statusListing;
  Show();
  view_.Pump();

  if (!zip_.Open(decrypted_->path())) return Fatal(texts_.zipUnreadable);
  state_.rows.clear();
  for (const ZipEntry& entry : zip_.entries()) {
    if (entry.fileName.empty()) continue;  // folder entries get no row
    state_.rows.push_back({entry.fileName, entry.folderPath, entry.index, false});
  }
  ++state_.rowsGeneration;

  state_.instruction = texts_.secondInstruction;
  state_.panelVisible = false;
  state_.listVisible = true;
  state_.checkBoxesVisible = true;
  state_.showButtonEnabled = false;
  state_.passwordEnabled = false;
  state_.decryptEnabled = true;
  state_.decryptText = texts_.extractButton;
  state_.phase = ArchivePhase::kListing;
  busy_ = false;
  Show();
  // A close during the last pump could not stop anything; it is carried out now.
  if (closeRequested_) CloseNow();
}

void ArchiveController::Extract() {
  if (state_.phase != ArchivePhase::kListing || busy_) return;
  busy_ = true;
  state_.phase = ArchivePhase::kExtracting;
  state_.checkBoxesVisible = false;
  state_.progress = 0;
  state_.progressVisible = true;
  state_.statusText = texts_.statusExtracting;
  state_.statusVisible = true;
  state_.decryptEnabled = false;
  state_.destinationEnabled = false;
  Show();
  view_.Pump();

  selFiles_ = 0;
  std::vector<int64_t> chosen;
  for (const ArchiveRow& row : state_.rows) {
    if (!row.checked) continue;
    ++selFiles_;
    chosen.push_back(row.index);
  }
  errFiles_ = 0;
  ExtractOptions options;
  options.destination = ResolveDestinationFolder(
      state_.destination, platform::FolderOf(setup_.ownProgramPath), setup_.homeFolder);
  options.recreateFolders = state_.keepStructureChecked;
  options.overwrite = state_.replaceChecked ? OverwriteMode::kAlways : OverwriteMode::kIfNewer;
  if (askBeforeReplacing_) {
    options.overwrite = OverwriteMode::kAsk;
    options.confirmReplace = [this](const std::string& path) { return view_.ConfirmReplace(path); };
  }
  // Entries encrypted inside the archive open with the same password; the main program's
  // archives have none, so for them this changes nothing.
  std::vector<SecretBytes> passwords = platform::PasswordBytesForDecryption(password_);
  if (!passwords.empty()) options.password = std::move(passwords.front());
  zip_.Extract(
      chosen, options,
      [&](int percent, bool& abort) {
        state_.progress = percent;
        Show();
        view_.Pump();
        if (closeRequested_) abort = true;
      },
      [&](const ZipEntry& entry, SkipReason reason) {
        ++errFiles_;
        view_.EntrySkipped(entry.storedName, reason);
      });

  state_.progressVisible = false;
  state_.statusVisible = false;
  state_.checkBoxesVisible = true;
  state_.decryptText = texts_.extractButton;
  state_.decryptEnabled = true;
  state_.destinationEnabled = true;
  state_.instruction = ResultLine(texts_, selFiles_ - errFiles_, selFiles_);
  state_.instructionIsResult = true;
  state_.phase = ArchivePhase::kListing;
  busy_ = false;
  Show();
  if (closeRequested_) CloseNow();
}

std::vector<std::string> ArchiveController::CheckEntriesNamed(
    const std::vector<std::string>& names) {
  std::vector<std::string> unmatched;
  for (const std::string& name : names) {
    const std::string folder = platform::IncludeTrailingSlash(name);
    bool matched = false;
    for (ArchiveRow& row : state_.rows) {
      const std::string stored = row.folderPath + row.fileName;
      if (stored == name || stored.starts_with(folder)) {
        row.checked = true;
        matched = true;
      }
    }
    if (!matched) unmatched.push_back(name);
  }
  Show();
  return unmatched;
}

void ArchiveController::MenuSelect(const std::vector<int>& highlighted) {
  CheckRows(highlighted, true);
}

void ArchiveController::MenuUnselect(const std::vector<int>& highlighted) {
  CheckRows(highlighted, false);
}

void ArchiveController::CheckRows(const std::vector<int>& rows, bool checked) {
  // One redraw for all of them: thousands of highlighted rows must not mean thousands.
  for (int row : rows) {
    if (row >= 0 && row < static_cast<int>(state_.rows.size())) {
      state_.rows[static_cast<size_t>(row)].checked = checked;
    }
  }
  Show();
}

void ArchiveController::MenuSelectAll() {
  for (ArchiveRow& row : state_.rows) row.checked = true;
  Show();
}

void ArchiveController::MenuUnselectAll() {
  for (ArchiveRow& row : state_.rows) row.checked = false;
  Show();
}

void ArchiveController::MenuInvert() {
  for (ArchiveRow& row : state_.rows) row.checked = !row.checked;
  Show();
}

void ArchiveController::ShredTarget() {
  zip_.Close();
  if (!decrypted_) return;
  decrypted_->Shred([&](int permille) {
    state_.progress = permille / 10;
    Show();
  });
  decrypted_.reset();
}

void ArchiveController::RemoveTemporaryFiles() {
  engine_.DeleteFile(sourceFile_);
  ShredTarget();
}

void ArchiveController::Fatal(const char* text) {
  view_.ShowMessage(text);
  RemoveTemporaryFiles();
  busy_ = false;
  state_.phase = ArchivePhase::kEnded;
  view_.EndProgram();
}

void ArchiveController::CloseNow() {
  if (decrypted_) {
    state_.phase = ArchivePhase::kClosing;
    state_.progress = 0;
    state_.checkBoxesVisible = false;
    state_.progressVisible = true;
    state_.statusText = texts_.statusShredding;
    state_.statusVisible = true;
    state_.decryptEnabled = false;
    // No folder dialog may open now: the window goes once the archive is gone.
    state_.destinationEnabled = false;
    Show();
    view_.Pump();
    ShredTarget();
  }
  state_.phase = ArchivePhase::kEnded;
  view_.EndProgram();
}

bool ArchiveController::RequestClose() {
  switch (state_.phase) {
    case ArchivePhase::kEnded:
      return true;
    case ArchivePhase::kClosing:
      return false;
    case ArchivePhase::kExtracting:
      closeRequested_ = true;
      return false;
    case ArchivePhase::kAsking:
    case ArchivePhase::kListing:
      if (busy_) {
        closeRequested_ = true;
        return false;
      }
      CloseNow();
      return true;
  }
  return true;
}

}  // namespace vm::stubs
