#include "app/update_check.h"

#include "app/language.h"
#include "app/update_info.h"
#include "base/exception.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/locale_text.h"
#include "platform/settings_store.h"
#include "platform/update_program.h"

namespace vm {
namespace {

const std::string kProgramPath =
    std::string(platform::kUpdateDownloadFolder) + std::string(platform::kUpdateProgramName);

}  // namespace

UpdateCheck::UpdateCheck(UpdatePanelView& view, UpdateTransfers& transfers,
                         UpdateInstaller& installer, const Language& language,
                         platform::AppSettings& settings, std::string appDataDir,
                         std::string thisVersion)
    : view_(view),
      transfers_(transfers),
      installer_(installer),
      language_(language),
      settings_(settings),
      thisVersion_(std::move(thisVersion)),
      programFile_(std::move(appDataDir) + std::string(platform::kUpdateProgramName)) {}

std::string UpdateCheck::SignatureFile() const {
  return programFile_ + std::string(platform::kUpdateSignatureSuffix);
}

void UpdateCheck::StartUpCheck(bool checkUpdate) {
  if (checkUpdate && transfers_.ConnectedToInternet()) transfers_.FetchUpdateInfo();
}

void UpdateCheck::LabelUpdateClick() {
  if (transfers_.ConnectedToInternet()) {
    transfers_.FetchUpdateInfo();
  } else {
    const std::string& text = language_.Str(101);
    view_.SetUpdateValues(text, text, text);
    view_.SetDownloadButtonVisible(false);
  }
  view_.ShowUpdatePanel();
}

void UpdateCheck::HTTPGetDoneString(const std::string& bytes) {
  const UpdateInfoOutcome outcome =
      EvaluateUpdateInfo(platform::LocaleTextToUtf8(bytes), thisVersion_);
  if (!outcome.usable) {
    const std::string& text = language_.Str(16);
    view_.SetUpdateValues(text, text, text);
    return;
  }
  view_.SetUpdateValues(outcome.info.ThisVersion, outcome.info.NetVersion,
                        outcome.info.NetVersionSize);
  if (outcome.newer) {
    // A download in progress keeps its own controls; a second one cannot start beside it.
    if (download_ == Download::kNone) view_.SetDownloadButtonVisible(true);
    if (!view_.UpdatePanelVisible()) view_.MarkUpdateAvailable();
  } else {
    view_.SetDownloadButtonVisible(false);
  }
}

void UpdateCheck::ButtonUpdateDownloadClick() {
  if (download_ != Download::kNone) return;
  const std::optional<int> kilobytes = DownloadSizeKilobytes(view_.AvailableSizeText());
  if (!kilobytes) {
    // No information has arrived yet, or it was unusable: ask again rather than download
    // something of unknown size.
    transfers_.FetchUpdateInfo();
    return;
  }
  view_.SetDownloadButtonVisible(false);
  view_.SetProgressRange(*kilobytes);
  view_.SetProgressPosition(0);
  view_.SetDownloadProgressVisible(true);
  StartUpdateDownload();
}

void UpdateCheck::StartUpdateDownload() {
  NoHTTPErr = false;
  DiscardDownload();
  download_ = Download::kProgram;
  view_.PumpEvents();
  // A Cancel click that the pump delivered ends the download before it starts.
  if (download_ == Download::kProgram) transfers_.FetchFile(kProgramPath, programFile_);
}

void UpdateCheck::HTTPGetUpdateProgress(int64_t bytesReceived) {
  if (download_ != Download::kProgram) return;
  view_.SetProgressPosition(static_cast<int>(WholeKilobytes(bytesReceived)));
  view_.PumpEvents();
}

void UpdateCheck::HTTPGetUpdateDoneFile(const std::string& /*fileName*/, int64_t fileSize) {
  switch (download_) {
    case Download::kNone:
      return;
    case Download::kProgram:
      if (!DownloadLargeEnough(fileSize)) {
        HTTPGetUpdateError();
      } else {
        ProgramArrived();
      }
      return;
    case Download::kSignature:
      InstallProgram();
      return;
  }
}

void UpdateCheck::ProgramArrived() {
  if (platform::kUpdateSignatureSuffix.empty()) {
    InstallProgram();
    return;
  }
  download_ = Download::kSignature;
  transfers_.FetchFile(kProgramPath + std::string(platform::kUpdateSignatureSuffix),
                       SignatureFile());
}

void UpdateCheck::InstallProgram() {
  download_ = Download::kNone;
  std::string error;
  // Only a program proven to be the publisher's may run; it gets the permission to run only then.
  if (!installer_.VerifyProgram(programFile_, SignatureFile(), &error)) {
    HTTPGetUpdateError();
    return;
  }
  try {
    platform::MakeExecutable(programFile_);
  } catch (const Exception&) {
    HTTPGetUpdateError();
    return;
  }
  if (!installer_.StartProgram(programFile_, &error)) {
    HTTPGetUpdateError();
    return;
  }
  installer_.EndProgram();
}

void UpdateCheck::HTTPGetUpdateError() {
  if (NoHTTPErr) return;
  download_ = Download::kNone;
  // The abort's own error event is part of this failure, not a second one.
  NoHTTPErr = true;
  transfers_.AbortFile();
  NoHTTPErr = false;
  view_.SetDownloadProgressVisible(false);
  view_.SetDownloadButtonVisible(true);
  DiscardDownload();
  view_.ShowDownloadError(language_.Str(17), language_.Str(20), language_.Str(21));
}

void UpdateCheck::ButtonUpdateCancelClick() {
  NoHTTPErr = true;
  download_ = Download::kNone;
  transfers_.AbortFile();
  view_.SetDownloadProgressVisible(false);
  DiscardDownload();
  transfers_.FetchUpdateInfo();
}

void UpdateCheck::CheckBoxUpdateStartupClick(bool checked) {
  settings_.SetCheckUpdate(checked);
}

void UpdateCheck::DiscardDownload() {
  for (const std::string& file : {programFile_, SignatureFile()}) {
    if (platform::FileExists(file) || platform::IsSymlink(file)) platform::DeleteFile(file);
  }
}

}  // namespace vm
