// The assembled update check of the Windows window against the loopback server of
// tests/serve_while.py: a build without a signer name asks no server at all.
#include "update/windows_update_check_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/language.h"
#include "app/program_version.h"
#include "platform/code_signature/tests/wine_trust.h"
#include "platform/http_fetch.h"
#include "platform/settings_store.h"
#include "platform/test_environment.h"
#include "update/setup_update_installer_win32.h"
#include "update/tests/window_tasks.h"

namespace vm::update {
namespace {

// The Update panel as lines of text.
class RecordingPanel : public UpdatePanelView {
 public:
  std::vector<std::string> events;

  void SetUpdateValues(const std::string& current, const std::string& available,
                       const std::string& size) override {
    events.push_back("values " + current + " " + available + " " + size);
    size_ = size;
  }
  std::string AvailableSizeText() const override { return size_; }
  void SetDownloadButtonVisible(bool visible) override {
    events.push_back(visible ? "download button" : "no download button");
  }
  void SetDownloadProgressVisible(bool) override {}
  void SetProgressRange(int) override {}
  void SetProgressPosition(int) override {}
  bool UpdatePanelVisible() const override { return true; }
  void ShowUpdatePanel() override { events.push_back("panel"); }
  void MarkUpdateAvailable() override { events.push_back("marked"); }
  void ShowDownloadError(const std::string&, const std::string&, const std::string&) override {
    events.push_back("download error");
  }
  void PumpEvents() override {}
  void ShowNoUpdateChannel(const std::string& installed, const std::string& note) override {
    events.push_back("no channel " + installed + ": " + note);
  }
  void ShowInstallationNotice(const std::string& text) override {
    events.push_back("notice " + text);
  }

  bool Shows(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }

 private:
  std::string size_;
};

// Checks and starts setup programs as the program does, but notes the end of the program
// instead of ending the test.
class NonEndingInstaller : public SetupUpdateInstaller {
 public:
  using SetupUpdateInstaller::SetupUpdateInstaller;
  void EndProgram() override { ended = true; }
  bool ended = false;
};

class StringSink : public platform::HttpBodySink {
 public:
  std::string text;
  bool Received(const char* bytes, size_t size, std::string*) override {
    text.append(bytes, size);
    return true;
  }
};

// The paths the server has been asked for so far.
std::string ServerLog(const std::string& server) {
  platform::HttpFetchRequest request;
  request.url = server + "/log";
  request.maxBytes = 1 << 20;
  StringSink sink;
  std::atomic<bool> cancelled{false};
  std::string error;
  EXPECT_TRUE(platform::HttpFetch(request, sink, cancelled, &error)) << error;
  return sink.text;
}

class WindowsUpdateCheckTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    server_ = std::getenv("VM_TEST_SERVER") ? std::getenv("VM_TEST_SERVER") : "";
    ASSERT_FALSE(server_.empty()) << "run through update/tests/serve_while.py";
    language_.Load("en", nullptr, nullptr);
  }

  // Opens the Update panel once at start-up and once by hand, with the given signer name; the
  // server's requests meanwhile, and what the panel showed.
  std::pair<std::string, std::vector<std::string>> CheckWith(const std::string& signer) {
    const std::string before = ServerLog(server_);
    SetupUpdateInstaller installer(signer);
    WindowsUpdateSetup setup;
    setup.server = server_;
    setup.connected = [] { return true; };
    setup.installer = &installer;
    RecordingPanel panel;
    {
      WindowsUpdateCheck update(setup, panel, tasks_.Post(), settings_, language_, root() + "/",
                                "4.200");
      update.check().StartUpCheck(true);
      update.check().LabelUpdateClick();
      // Long enough for an answer from the loopback server, had it been asked.
      tasks_.RunUntil([] { return false; }, std::chrono::milliseconds(1500));
    }
    return {ServerLog(server_).substr(before.size()), panel.events};
  }

  std::string server_;
  Language language_{VM_LANG_SOURCE_DIR "/", ProgramVersion{4, 2, 0, 0}};
  platform::SettingsStore store_{"HKEY_CURRENT_USER\\Software\\VaultmereTests\\Update"};
  platform::AppSettings settings_{store_};
  testing::WindowTasks tasks_;
};

TEST_F(WindowsUpdateCheckTest, ABuildWithoutSignerNameAsksNoServerAndSaysWhereVersionsComeFrom) {
  const auto [requests, panel] = CheckWith("");
  EXPECT_EQ(requests, "");
  EXPECT_EQ(panel, (std::vector<std::string>{
                       "no channel 4.200: " + language_.UpdateText(kNoSetupChannelText),
                       "panel"}));
  EXPECT_NE(language_.UpdateText(kNoSetupChannelText).find("product page"), std::string::npos);
}

TEST_F(WindowsUpdateCheckTest, ABuildWithSignerNameChecksAtStartAndWhenThePanelOpens) {
  const auto [requests, panel] = CheckWith("Vaultmere Test Publisher");
  // The request of the panel is dropped while the start-up check is still under way, or made
  // after it.
  EXPECT_TRUE(requests == "/update.ini\n" || requests == "/update.ini\n/update.ini\n") << requests;
  ASSERT_FALSE(panel.empty());
  EXPECT_EQ(panel.front(), "panel");
  EXPECT_NE(std::find(panel.begin(), panel.end(), "values 4.200 9.999 1 KB"), panel.end());
  EXPECT_NE(std::find(panel.begin(), panel.end(), "download button"), panel.end());
}

// The whole way of a new version: offered, downloaded through WinHTTP, its signature and signer
// checked, started from the checked file. Only Wine accepts the test certificate
// (platform/code_signature/tests/wine_trust.h), so only there can a download get that far.
TEST_F(WindowsUpdateCheckTest, ASignedSetupProgramIsDownloadedCheckedAndStarted) {
  if (!vm::testing::RunningUnderWine()) GTEST_SKIP() << "needs a signature that Windows trusts";
  struct Case {
    const char* offered;
    const char* signer;
    bool started;
  };
  for (const Case& c : {Case{"signed.exe", "Vaultmere Test Publisher", true},
                        Case{"signed.exe", "Another Publisher", false},
                        Case{"tampered.exe", "Vaultmere Test Publisher", false}}) {
    SCOPED_TRACE(std::string(c.offered) + " for " + c.signer);
    NonEndingInstaller installer(c.signer);
    WindowsUpdateSetup setup;
    setup.server = server_ + "/offer/" + c.offered;
    setup.connected = [] { return true; };
    setup.installer = &installer;
    RecordingPanel panel;
    const std::string program = root() + "/vaultmereVV.exe";
    WindowsUpdateCheck update(setup, panel, tasks_.Post(), settings_, language_, root() + "/",
                              "4.200");
    update.check().LabelUpdateClick();
    ASSERT_TRUE(tasks_.RunUntil([&] { return panel.Shows("download button"); }));
    update.check().ButtonUpdateDownloadClick();
    ASSERT_TRUE(
        tasks_.RunUntil([&] { return installer.ended || panel.Shows("download error"); }));
    EXPECT_EQ(installer.ended, c.started) << update.transfers().LastFailure();
    EXPECT_EQ(std::filesystem::exists(program), c.started);
    if (c.started) {
      // The recorder marks its start beside itself once it runs.
      for (int wait = 0; wait < 200 && !std::filesystem::exists(program + ".started"); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      EXPECT_TRUE(std::filesystem::exists(program + ".started"));
      std::filesystem::remove(program + ".started");
      std::filesystem::remove(program);
    }
  }
}

TEST(SetupUpdateInstallerTest, StartsOnlyTheFileItVerified) {
  SetupUpdateInstaller installer("Vaultmere Test Publisher");
  std::string error;
  EXPECT_FALSE(installer.StartInstallation("C:\\vaultmereVV.exe", &error));
  EXPECT_NE(error.find("has not been verified"), std::string::npos) << error;
  SetupUpdateInstaller keyless("");
  EXPECT_FALSE(keyless.HasPublisher());
  EXPECT_FALSE(keyless.VerifyProgram("C:\\vaultmereVV.exe", "", &error));
  EXPECT_EQ(error, "this build names no publisher");
}

}  // namespace
}  // namespace vm::update
