#include "app/update_check.h"

#include "app/language.h"
#include "app/messages.h"
#include "app/update_info.h"
#include "base/exception.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/locale_text.h"
#include "platform/settings_store.h"
#include "platform/update_program.h"

namespace vm {
namespace {

std::string Filled(std::string text, const std::string& value) {
  if (const size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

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
      appDataDir_(std::move(appDataDir)) {}

std::string UpdateCheck::SignatureFile() const {
  return programFile_ + std::string(platform::kUpdateSignatureSuffix);
}

void UpdateCheck::ShowValues(const std::string& text) {
  view_.SetUpdateValues(text, text, text);
}

void UpdateCheck::StartUpCheck(bool checkUpdate) {
  // The package of the running version has been installed and is needed no more.
  if (platform::kUpdateIsPackage) {
    if (const std::optional<std::string> installed = UpdateFileName(thisVersion_)) {
      programFile_ = appDataDir_ + *installed;
      DiscardDownload();
      programFile_.clear();
    }
  }
  if (!installer_.HasPublisher()) return;
  if (checkUpdate && transfers_.ConnectedToInternet()) transfers_.FetchUpdateInfo();
}

void UpdateCheck::LabelUpdateClick() {
  if (!installer_.HasPublisher()) {
    view_.ShowNoUpdateChannel(thisVersion_,
                              language_.UpdateText(platform::kUpdateIsPackage
                                                       ? kNoUpdateChannelText
                                                       : kNoSetupChannelText));
  } else if (transfers_.ConnectedToInternet()) {
    transfers_.FetchUpdateInfo();
  } else {
    ShowValues(language_.Str(msg::kNoInternetConnection));
    view_.SetDownloadButtonVisible(false);
  }
  view_.ShowUpdatePanel();
}

void UpdateCheck::HTTPGetDoneString(const std::string& bytes) {
  if (!installer_.HasPublisher()) return;
  const UpdateInfoOutcome outcome =
      EvaluateUpdateInfo(platform::LocaleTextToUtf8(bytes), thisVersion_);
  const std::optional<std::string> name =
      outcome.usable ? UpdateFileName(outcome.info.NetVersion) : std::nullopt;
  // A newer version that names no file to download is as unusable as no version at all.
  if (!outcome.usable || (outcome.newer && !name)) {
    SetOffer("", "");
    ShowValues(language_.Str(msg::kNotAvailable));
    return;
  }
  SetOffer(outcome.info.NetVersion, name.value_or(""));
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

void UpdateCheck::SetOffer(const std::string& version, const std::string& name) {
  // A running download keeps the offer it was started for.
  if (download_ != Download::kNone) return;
  offeredVersion_ = version;
  programName_ = name;
}

void UpdateCheck::HTTPGetError() {
  SetOffer("", "");
  ShowValues(language_.UpdateText(kServerUnreachableText));
  // A running download keeps its own controls.
  if (download_ == Download::kNone) view_.SetDownloadButtonVisible(false);
}

void UpdateCheck::ButtonUpdateDownloadClick() {
  if (download_ != Download::kNone || !installer_.HasPublisher()) return;
  const std::optional<int> kilobytes = DownloadSizeKilobytes(view_.AvailableSizeText());
  if (!kilobytes || programName_.empty()) {
    // No information has arrived yet, or it was unusable: ask again rather than download
    // something of unknown size.
    transfers_.FetchUpdateInfo();
    return;
  }
  programFile_ = appDataDir_ + programName_;
  programBound_ = DownloadBound(*kilobytes);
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
  if (download_ == Download::kProgram) {
    transfers_.FetchFile(ProgramPath(), programFile_, programBound_);
  }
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
  transfers_.FetchFile(ProgramPath() + std::string(platform::kUpdateSignatureSuffix),
                       SignatureFile(), kSignatureBound);
}

void UpdateCheck::InstallProgram() {
  download_ = Download::kNone;
  std::string error;
  // Only a file proven to be the publisher's may install; a setup program gets the permission
  // to run only then.
  if (!installer_.VerifyProgram(programFile_, SignatureFile(), &error)) {
    HTTPGetUpdateError();
    return;
  }
  if (!platform::kUpdateIsPackage) {
    try {
      platform::MakeExecutable(programFile_);
    } catch (const Exception&) {
      HTTPGetUpdateError();
      return;
    }
  }
  if (!installer_.StartInstallation(programFile_, &error)) {
    if (platform::kUpdateIsPackage) {
      InstallationNotStarted(error);
    } else {
      HTTPGetUpdateError();
    }
    return;
  }
  // The package manager works on its own from here; this program ends only now that it has
  // started, and says what comes next first.
  if (platform::kUpdateIsPackage) {
    view_.ShowInstallationNotice(
        Filled(language_.UpdateText(kInstallationStartedText), offeredVersion_));
  }
  installer_.EndProgram();
}

void UpdateCheck::InstallationNotStarted(const std::string& cause) {
  // The verified package stays where it is, so that it can be installed by hand.
  view_.SetDownloadProgressVisible(false);
  view_.SetDownloadButtonVisible(true);
  view_.ShowDownloadError(language_.UpdateText(kInstallationNotStartedText), cause,
                          Filled(language_.UpdateText(kPackageKeptText), programFile_));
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
  view_.ShowDownloadError(language_.Str(msg::kDownloadFailed), language_.Str(msg::kDownloadIncomplete), language_.Str(msg::kTryAgainLater));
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

std::string UpdateCheck::ProgramPath() const {
  return std::string(platform::kUpdateDownloadFolder) + programName_;
}

void UpdateCheck::DiscardDownload() {
  if (programFile_.empty()) return;
  for (const std::string& file : {programFile_, SignatureFile()}) {
    if (platform::FileExists(file) || platform::IsSymlink(file)) platform::DeleteFile(file);
  }
}

}  // namespace vm
