#include "win32/window/update_channel.h"

namespace vm::win32 {
namespace {

// No transfers and no publisher: nothing is ever fetched, and the update check tells the user
// where new versions come from instead.
class NoUpdateChannel : public UpdateChannel, UpdateTransfers, UpdateInstaller {
 public:
  UpdateTransfers& Transfers() override { return *this; }
  UpdateInstaller& Installer() override { return *this; }
  void Attach(UpdateCheck&) override {}

  bool ConnectedToInternet() override { return false; }
  void FetchUpdateInfo() override {}
  void FetchFile(const std::string&, const std::string&, int64_t) override {}
  void AbortFile() override {}

  bool HasPublisher() const override { return false; }
  bool VerifyProgram(const std::string&, const std::string&, std::string* error) override {
    *error = "no publisher";
    return false;
  }
  bool StartInstallation(const std::string&, std::string* error) override {
    *error = "no publisher";
    return false;
  }
  void EndProgram() override { ExitProcess(0); }
};

}  // namespace

std::unique_ptr<UpdateChannel> MakeUpdateChannel(HWND, platform::AppSettings&) {
  return std::make_unique<NoUpdateChannel>();
}

}  // namespace vm::win32
