#include "stubs/single/single_controller.h"

#include <exception>

#include "base/exception.h"
#include "base/secure_wipe.h"
#include "platform/paths.h"
#include "stubs/common/stub_names.h"

namespace vm::stubs {

SingleController::SingleController(SingleSetup setup, StubEngine& engine, SingleView& view)
    : setup_(std::move(setup)),
      engine_(engine),
      view_(view),
      texts_(SingleTextsFor(setup_.german)) {
  state_.instruction = texts_.instruction;
  state_.passwordLabel = texts_.passwordLabel;
  state_.folderLabel = texts_.folderLabel;
  state_.openCheckText = texts_.openCheckBox;
  state_.deleteCheckText = texts_.deleteCheckBox;
  state_.statusText = texts_.initialStatus;
  state_.buttonText = texts_.button;
  state_.destination = platform::FolderOf(setup_.ownProgramPath);
  state_.heldFile =
      texts_.heldFile + StubFilesFor(setup_.ownProgramPath, setup_.tempFolder).baseName;
}

SingleController::~SingleController() {
  SecureWipe(password_);
}

void SingleController::Show() {
  view_.Render(state_);
}

void SingleController::SetPassword(const std::string& text) {
  SecureWipe(password_);
  password_ = text;
  if (!busy_ && !finished_) state_.buttonEnabled = !password_.empty();
  Show();
}

void SingleController::SetDestination(const std::string& folder) {
  state_.destination = folder;
  Show();
}

void SingleController::SetOpenChecked(bool checked) {
  state_.openChecked = checked;
  Show();
}

void SingleController::SetDeleteChecked(bool checked) {
  state_.deleteChecked = checked;
  Show();
}

void SingleController::Decrypt() {
  if (busy_ || finished_ || password_.empty()) return;
  busy_ = true;
  decodingFailed_ = false;
  // Nothing the attempt depends on may change under it.
  state_.buttonEnabled = false;
  state_.passwordEnabled = false;
  state_.destinationEnabled = false;
  state_.browseEnabled = false;
  Show();
  Outcome outcome = Outcome::kFailed;
  try {
    outcome = Attempt();
  } catch (...) {
    busy_ = false;
    decoding_ = false;
    RestoreAfterFailure();
    throw;
  }
  busy_ = false;
  decoding_ = false;
  switch (outcome) {
    case Outcome::kFailed:
      RestoreAfterFailure();
      if (closeRequested_) view_.EndProgram();
      break;
    case Outcome::kDone:
      finished_ = true;
      if (closeRequested_) view_.EndProgram();
      break;
    case Outcome::kEnded:
      finished_ = true;
      view_.EndProgram();
      break;
  }
}

void SingleController::RestoreAfterFailure() {
  state_.statusVisible = false;
  state_.progressVisible = false;
  state_.checkBoxesVisible = true;
  state_.passwordEnabled = true;
  state_.destinationEnabled = true;
  state_.browseEnabled = true;
  state_.buttonEnabled = !password_.empty();
  Show();
}

void SingleController::RemovePayloadCopy(const std::string& path) {
  engine_.DeleteFile(path);
}

SingleController::Outcome SingleController::Attempt() {
  const StubFiles files = StubFilesFor(setup_.ownProgramPath, setup_.tempFolder);
  if (!ExtractPayload(files)) return Outcome::kFailed;

  const std::string folder = ResolveDestinationFolder(
      state_.destination, platform::FolderOf(setup_.ownProgramPath), setup_.homeFolder);
  const std::string output = folder + files.baseName;
  if (!OutputMayBeWritten(files, output)) return Outcome::kFailed;

  // The folders made for this attempt, deepest first: an attempt that writes no file takes them
  // away again. A folder that cannot be created shows up as a decoding failure.
  std::vector<std::string> madeFolders;
  for (std::string at = folder; at.size() > 1 && !engine_.FolderExists(at);
       at = platform::FolderOf(at.substr(0, at.size() - 1))) {
    madeFolders.push_back(at);
  }
  if (!madeFolders.empty()) engine_.CreateFolders(folder);

  const DecodeResult decoded = DecodeTo(files, output);
  if (decoded != DecodeResult::kDecoded) {
    for (const std::string& made : madeFolders) engine_.RemoveEmptyFolder(made);
    if (decoded == DecodeResult::kFailed) {
      decodingFailed_ = true;
      view_.ShowMessage(texts_.decodeFailed);
    }
    RemovePayloadCopy(files.payloadCopy);
    return Outcome::kFailed;
  }

  try {
    engine_.CopyFileTimes(setup_.ownProgramPath, output);
  } catch (const Exception&) {
    // The file is decrypted; missing times are no reason to withhold it.
  }
  RemovePayloadCopy(files.payloadCopy);
  SecureWipe(password_);

  if (state_.openChecked) {
    OpenDecrypted(output);
    return Outcome::kEnded;
  }
  ShowSaved(output);
  return Outcome::kDone;
}

bool SingleController::ExtractPayload(const StubFiles& files) {
  std::string cause;
  bool extracted = false;
  try {
    extracted = engine_.CopyPayload(setup_.ownProgramPath, files.payloadCopy);
  } catch (const Exception& e) {
    // The copy could not be written (a full disk, say): the message says why.
    cause = e.what();
  }
  if (!extracted) {
    RemovePayloadCopy(files.payloadCopy);
    view_.ShowMessage(cause.empty() ? std::string(texts_.noPayload)
                                    : std::string(texts_.noPayload) + "\r\r" + cause);
    return false;
  }
  if (!engine_.FileExists(files.payloadCopy)) {
    view_.ShowMessage(texts_.copyMissing);
    return false;
  }
  return true;
}

bool SingleController::OutputMayBeWritten(const StubFiles& files, const std::string& output) {
  // A folder at the output name is no file to replace: said as it is, before any question.
  if (engine_.FolderExists(output)) {
    RemovePayloadCopy(files.payloadCopy);
    view_.ShowMessage(texts_.folderInTheWay + output);
    return false;
  }
  if (engine_.FileExists(output) && !view_.ConfirmReplace(output)) {
    RemovePayloadCopy(files.payloadCopy);
    return false;
  }
  if (!engine_.IsEncryptedFile(files.payloadCopy)) {
    RemovePayloadCopy(files.payloadCopy);
    view_.ShowMessage(texts_.notContainer);
    return false;
  }
  return true;
}

SingleController::DecodeResult SingleController::DecodeTo(const StubFiles& files,
                                                          const std::string& output) {
  // From here on a close of the window stops the decode, also during the first pump.
  decoding_ = true;
  state_.statusText = texts_.statusDecoding;
  state_.statusVisible = true;
  state_.checkBoxesVisible = false;
  state_.progress = 0;
  state_.progressVisible = true;
  Show();
  view_.Pump();

  // Thrown out of the progress callback when the window is closed: the decode then leaves
  // nothing at the output name, so a file that the user agreed to replace is still there.
  struct StoppedByClose {};
  DecodeResult result = DecodeResult::kDecoded;
  try {
    if (closeRequested_) throw StoppedByClose{};
    // A program renamed to four characters or fewer has no output name; that is a failure of
    // the decode, not a file written as the folder itself.
    if (files.baseName.empty()) throw Exception("No output file name.");
    std::string password = password_;
    struct Wipe {
      std::string& text;
      ~Wipe() { SecureWipe(text); }
    } wipe{password};
    engine_.Decode(files.payloadCopy, output, password, [&](int percent, bool&) {
      state_.progress = percent;
      Show();
      view_.Pump();
      if (closeRequested_) throw StoppedByClose{};
    });
  } catch (const StoppedByClose&) {
    result = DecodeResult::kStopped;
  } catch (const std::exception&) {
    // Any failure of the decoder, also running out of memory on a damaged block length.
    result = DecodeResult::kFailed;
  }
  decoding_ = false;
  return result;
}

void SingleController::OpenDecrypted(const std::string& output) {
  state_.statusText = texts_.statusOpening;
  state_.buttonEnabled = false;
  Show();
  view_.Pump();
  if (!state_.deleteChecked) {
    try {
      engine_.OpenFile(output);
    } catch (const Exception&) {
      // The file is there; the user learns where, and that nothing opened it (in the window's
      // language: the system's own words are English).
      view_.ShowMessage(texts_.savedAs + output + "\r\r" + texts_.noProgram);
    }
    return;
  }
  try {
    engine_.OpenFileAndWait(output);
  } catch (const Exception&) {
    // A program that cannot be started still leaves the file to be destroyed.
  }
  state_.statusText = texts_.statusShredding;
  state_.progress = 0;
  Show();
  view_.Pump();
  try {
    engine_.ShredFile(output, [&](int permille) {
      state_.progress = permille / 10;
      Show();
    });
  } catch (const Exception&) {
    // The file could not be opened for overwriting; remove it at least.
    engine_.DeleteFile(output);
  }
}

void SingleController::ShowSaved(const std::string& output) {
  // The window becomes read-only: the check boxes stay hidden, the status line now tells
  // where the file went, the full bar stays.
  state_.instruction = texts_.success;
  state_.instructionIsSuccess = true;
  state_.statusText = texts_.savedAs + output;
  state_.statusVisible = true;
  state_.progress = 100;
  state_.progressVisible = true;
  state_.checkBoxesVisible = false;
  state_.openEnabled = false;
  state_.passwordEnabled = false;
  state_.destinationEnabled = false;
  state_.browseEnabled = false;
  state_.buttonEnabled = false;
  Show();
}

bool SingleController::RequestClose() {
  if (!busy_) return true;
  if (decoding_) closeRequested_ = true;
  return false;
}

}  // namespace vm::stubs
