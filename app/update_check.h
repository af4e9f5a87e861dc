// The update check of the main window: what the Update panel shows and does from the moment
// the information file is requested to the start of a downloaded setup program. The window
// supplies the panel, the two transfers and the installer; every call arrives on the window's
// thread.
#pragma once

#include <cstdint>
#include <string>

namespace vm {

// The texts of the update check beyond the message table: keys of the language files' [Update]
// group.
inline constexpr const char* kServerUnreachableText = "ServerUnreachable";
inline constexpr const char* kNoUpdateChannelText = "NoUpdateChannel";
// The same where new versions come as setup programs, not through a package manager.
inline constexpr const char* kNoSetupChannelText = "NoSetupChannel";
inline constexpr const char* kInstallationStartedText = "InstallationStarted";  // %1: version
inline constexpr const char* kInstallationNotStartedText = "InstallationNotStarted";
inline constexpr const char* kPackageKeptText = "PackageKept";  // %1: the package's path
inline constexpr const char* kUpdateTextKeys[] = {
    kServerUnreachableText,   kNoUpdateChannelText,        kNoSetupChannelText,
    kInstallationStartedText, kInstallationNotStartedText, kPackageKeptText};

// Both requests of the update check carry this referer and user agent.
inline constexpr const char* kUpdateReferer = "Vaultmere - Update Wizard";
inline constexpr const char* kUpdateUserAgent = "UtilMind HTTPGet";

class Language;
namespace platform {
class AppSettings;
}

// The controls of the Update panel, and the navigation label that leads to it.
class UpdatePanelView {
 public:
  virtual ~UpdatePanelView() = default;
  // LabelUpdateCurrentVersion, LabelUpdateAvailableVersion, LabelUpdateAvailableSize.
  virtual void SetUpdateValues(const std::string& current, const std::string& available,
                               const std::string& size) = 0;
  virtual std::string AvailableSizeText() const = 0;
  virtual void SetDownloadButtonVisible(bool visible) = 0;
  // LabelUpdateDownload, ProgressBarUpdate and ButtonUpdateCancel, which come and go together.
  virtual void SetDownloadProgressVisible(bool visible) = 0;
  // ProgressBarUpdate's range 0 .. `maximum`, and its position.
  virtual void SetProgressRange(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  virtual bool UpdatePanelVisible() const = 0;
  // Shows the Update panel in front, the settings and info panels hidden.
  virtual void ShowUpdatePanel() = 0;
  // The navigation label's caption becomes "Update (!)" for the rest of the run.
  virtual void MarkUpdateAvailable() = 0;
  static constexpr const char* kMarkedCaption = "Update (!)";
  // The error task dialog, caption "Vaultmere"; returns when the user has closed it.
  virtual void ShowDownloadError(const std::string& instruction, const std::string& content,
                                 const std::string& footer) = 0;
  // Processes pending window events once.
  virtual void PumpEvents() = 0;
  // A build without an update channel: the installed version and `note` (where new versions
  // come from) instead of the offer, its download and the start-up check.
  virtual void ShowNoUpdateChannel(const std::string& installed, const std::string& note) = 0;
  // An information box, caption "Vaultmere"; returns when the user has closed it.
  virtual void ShowInstallationNotice(const std::string& text) = 0;
};

// The events of the two HTTP components, each delivered on the window's thread.
class UpdateTransferEvents {
 public:
  virtual ~UpdateTransferEvents() = default;
  virtual void HTTPGetDoneString(const std::string& bytes) = 0;
  // The information could not be fetched: the server was not reached or gave no answer.
  virtual void HTTPGetError() = 0;
  virtual void HTTPGetUpdateProgress(int64_t bytesReceived) = 0;
  virtual void HTTPGetUpdateDoneFile(const std::string& fileName, int64_t fileSize) = 0;
  virtual void HTTPGetUpdateError() = 0;
};

// The bounds of every transfer of the update check, whichever system carries it.
struct UpdateTransferLimits {
  // A transfer that moves no byte for this long (connecting included) fails.
  int idleTimeoutMs = 20000;
  // The information file: the whole fetch may take this long, and have this many bytes (a file
  // has the bound given with it).
  int textTimeoutMs = 30000;
  int64_t maxTextBytes = 64 * 1024;
  // A file transfer that moves fewer than this many bytes a second over a whole window of this
  // length fails, so a trickle cannot keep it going for ever.
  int64_t minBytesPerSecond = 1024;
  int slowWindowMs = 30000;
};

// The two HTTP components: HTTPGet for the information file, HTTPGetUpdate for files. Each
// runs one transfer at a time and drops a request that arrives while it is busy. Their events
// come back through the UpdateCheck's handlers (UpdateTransferEvents).
class UpdateTransfers {
 public:
  virtual ~UpdateTransfers() = default;
  // Whether the system reports a connection to the internet.
  virtual bool ConnectedToInternet() = 0;
  // GET "/update.ini": HTTPGetDoneString with the body when at least one byte arrived,
  // HTTPGetError when the fetch fails.
  virtual void FetchUpdateInfo() = 0;
  // GET `path` into the file `target`: HTTPGetUpdateProgress while bytes arrive, then
  // HTTPGetUpdateDoneFile once exactly the announced length stands under `target`, or
  // HTTPGetUpdateError, in which case nothing stands there. A server that announces or sends
  // more than `maxBytes`, or sends too slowly, fails the transfer.
  virtual void FetchFile(const std::string& path, const std::string& target, int64_t maxBytes) = 0;
  // Stops a running file transfer, which then reports HTTPGetUpdateError before this returns.
  // Without a running transfer nothing happens.
  virtual void AbortFile() = 0;
};

// Checks a downloaded new version and hands it to the system: the one place where the update
// check reaches beyond this program.
class UpdateInstaller {
 public:
  virtual ~UpdateInstaller() = default;
  // Whether the build knows its publisher. Without that nothing could ever verify, so there is
  // no update channel: no server is asked at all.
  virtual bool HasPublisher() const = 0;
  // True only when the file is the publisher's, unchanged (`signature` is the detached
  // signature file where the platform has one).
  virtual bool VerifyProgram(const std::string& program, const std::string& signature,
                             std::string* error) = 0;
  // Starts the installation of the verified file: the setup program on its own, or the
  // package handed to the system's package manager. False, with the cause in `error`, when it
  // could not be started.
  virtual bool StartInstallation(const std::string& file, std::string* error) = 0;
  // Ends this program at once, without the usual closing steps.
  virtual void EndProgram() = 0;
};

class UpdateCheck : public UpdateTransferEvents {
 public:
  // `thisVersion` is the running program's version text; `appDataDir` ends in "/".
  UpdateCheck(UpdatePanelView& view, UpdateTransfers& transfers, UpdateInstaller& installer,
              const Language& language, platform::AppSettings& settings, std::string appDataDir,
              std::string thisVersion);

  // The end of start-up: the package of this version, left by the update that installed it,
  // goes; with `checkUpdate`, a connection and an update channel, the information is fetched
  // quietly.
  void StartUpCheck(bool checkUpdate);

  // The window's events.
  void LabelUpdateClick();
  void ButtonUpdateDownloadClick();
  void ButtonUpdateCancelClick();
  void CheckBoxUpdateStartupClick(bool checked);

  // The transfers' events.
  void HTTPGetDoneString(const std::string& bytes) override;
  void HTTPGetError() override;
  void HTTPGetUpdateProgress(int64_t bytesReceived) override;
  void HTTPGetUpdateDoneFile(const std::string& fileName, int64_t fileSize) override;
  void HTTPGetUpdateError() override;

 private:
  enum class Download { kNone, kProgram, kSignature };

  // Where the new version's signature is downloaded to (beside the file).
  std::string SignatureFile() const;
  void ShowValues(const std::string& text);
  void SetOffer(const std::string& version, const std::string& name);
  // The new version's path on the update server.
  std::string ProgramPath() const;

  void StartUpdateDownload();
  // The program has arrived: fetches its signature, or checks it where there is none.
  void ProgramArrived();
  void InstallProgram();
  // The package has not reached the package manager: says why and where it is kept.
  void InstallationNotStarted(const std::string& cause);
  void DiscardDownload();

  UpdatePanelView& view_;
  UpdateTransfers& transfers_;
  UpdateInstaller& installer_;
  const Language& language_;
  platform::AppSettings& settings_;
  std::string thisVersion_;
  std::string appDataDir_;
  // The version the information offers and the name it is downloaded under (from the last
  // usable information; empty otherwise).
  std::string offeredVersion_;
  std::string programName_;
  std::string programFile_;
  int64_t programBound_ = 0;
  bool NoHTTPErr = false;
  Download download_ = Download::kNone;
};

}  // namespace vm
