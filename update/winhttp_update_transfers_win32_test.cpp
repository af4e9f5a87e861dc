// The WinHTTP transfers against the loopback server of tests/serve_while.py, which runs this
// program and names itself in VM_TEST_SERVER.
#include "update/winhttp_update_transfers_win32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/update_info.h"
#include "platform/test_environment.h"
#include "update/tests/window_tasks.h"

namespace vm::update {
namespace {

using namespace std::chrono_literals;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class RecordingEvents : public UpdateTransferEvents {
 public:
  std::vector<std::string> ends;  // "text", "text error", "file <size>", "file error"
  std::string text;
  std::vector<int64_t> progress;

  void HTTPGetDoneString(const std::string& bytes) override {
    text = bytes;
    ends.push_back("text");
  }
  void HTTPGetError() override { ends.push_back("text error"); }
  void HTTPGetUpdateProgress(int64_t received) override { progress.push_back(received); }
  void HTTPGetUpdateDoneFile(const std::string&, int64_t size) override {
    ends.push_back("file " + std::to_string(size));
  }
  void HTTPGetUpdateError() override { ends.push_back("file error"); }
};

class WinHttpUpdateTransfersTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    server_ = Environment("VM_TEST_SERVER");
    ASSERT_FALSE(server_.empty()) << "run through update/tests/serve_while.py";
    target_ = root() + "/vaultmereVV.exe";
  }

  std::unique_ptr<WinHttpUpdateTransfers> Transfers(const std::string& server,
                                                    WinHttpUpdateTransfers::Limits limits = {}) {
    auto transfers = std::make_unique<WinHttpUpdateTransfers>(server, queue_.Post(),
                                                              [] { return true; }, limits);
    transfers->Attach(events_);
    return transfers;
  }

  // Runs the posted tasks until the transfers have reported `count` ends.
  void AwaitEnds(size_t count) {
    ASSERT_TRUE(queue_.RunUntil([&] { return events_.ends.size() >= count; }))
        << "no end reported in time";
  }

  // Downloads `path` with the bound `maxBytes`; the end reported, and the failure's cause.
  std::pair<std::string, std::string> Download(const std::string& path, int64_t maxBytes,
                                               WinHttpUpdateTransfers::Limits limits = {}) {
    events_.ends.clear();
    auto transfers = Transfers(server_, limits);
    transfers->FetchFile(path, target_, maxBytes);
    AwaitEnds(1);
    return {events_.ends.empty() ? "" : events_.ends[0], transfers->LastFailure()};
  }

  bool TargetExists() const { return std::filesystem::exists(target_); }
  // The files in the download's folder: nothing of a download stands beside its target.
  size_t FilesInFolder() const {
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root())) {
      files += entry.is_regular_file() ? 1 : 0;
    }
    return files;
  }

  std::string server_;
  std::string target_;
  testing::WindowTasks queue_;
  RecordingEvents events_;
};

TEST_F(WinHttpUpdateTransfersTest, TheInformationFileArrivesWhole) {
  auto transfers = Transfers(server_ + "/");
  transfers->FetchUpdateInfo();
  AwaitEnds(1);
  EXPECT_EQ(events_.ends, std::vector<std::string>{"text"}) << transfers->LastFailure();
  EXPECT_EQ(events_.text, "[data full]\nVersion=9.999\nSize=1 KB\n");
}

TEST_F(WinHttpUpdateTransfersTest, AFileOfTheOfferedSizeArrivesUnderItsNameWithProgress) {
  const int kilobytes = 700;
  const auto [end, failure] =
      Download("/download/" + std::to_string(kilobytes * 1024) + ".exe", DownloadBound(kilobytes));
  EXPECT_EQ(end, "file " + std::to_string(kilobytes * 1024)) << failure;
  const std::string bytes = vm::testing::ReadWholeFile(target_);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kilobytes * 1024));
  for (size_t i : {size_t{0}, size_t{250}, size_t{251}, bytes.size() - 1}) {
    EXPECT_EQ(static_cast<unsigned char>(bytes[i]), i % 251) << "byte " << i;
  }
  ASSERT_FALSE(events_.progress.empty());
  EXPECT_TRUE(std::is_sorted(events_.progress.begin(), events_.progress.end()));
  EXPECT_LE(events_.progress.back(), kilobytes * 1024);
  EXPECT_EQ(FilesInFolder(), 1u);
}

// Every way of a body past its bound, or of one that can never be shown complete, fails with its
// cause and leaves nothing behind.
TEST_F(WinHttpUpdateTransfersTest, ABodyPastItsBoundOrOfUnknownLengthFailsAndLeavesNothing) {
  const int kilobytes = 100;
  const int64_t bound = DownloadBound(kilobytes);
  struct Case {
    std::string path;
    const char* cause;
  };
  const Case cases[] = {
      {"/download/" + std::to_string(bound + 1) + ".exe", "more than the"},
      {"/download/" + std::to_string(bound) + ".exe", ""},
      {"/unannounced/1000", "announced no length"},
      {"/missing.exe", "answered 404"},
  };
  for (const Case& c : cases) {
    const auto [end, failure] = Download(c.path, bound);
    if (*c.cause == '\0') {
      EXPECT_EQ(end, "file " + std::to_string(bound)) << c.path << ": " << failure;
      std::filesystem::remove(target_);
      continue;
    }
    EXPECT_EQ(end, "file error") << c.path;
    EXPECT_NE(failure.find(c.cause), std::string::npos) << c.path << ": " << failure;
    EXPECT_FALSE(TargetExists()) << c.path;
    EXPECT_EQ(FilesInFolder(), 0u) << c.path;
  }
}

TEST_F(WinHttpUpdateTransfersTest, AnInformationFileWithoutLengthIsCutAtItsBound) {
  WinHttpUpdateTransfers::Limits limits;
  limits.maxTextBytes = 4096;
  for (const auto& [size, expected] :
       {std::pair{4096, "text"}, std::pair{4097, "text error"}, std::pair{0, "text error"}}) {
    events_.ends.clear();
    // The information file's path is fixed; the server's folder leads to the body wanted.
    auto transfers = Transfers(server_ + "/unannounced/" + std::to_string(size), limits);
    transfers->FetchUpdateInfo();
    AwaitEnds(1);
    EXPECT_EQ(events_.ends[0], expected) << size << ": " << transfers->LastFailure();
  }
}

TEST_F(WinHttpUpdateTransfersTest, ATrickleFailsOnceAWindowPassesBelowTheFloor) {
  WinHttpUpdateTransfers::Limits limits;
  limits.slowWindowMs = 1000;
  const auto started = std::chrono::steady_clock::now();
  const auto [end, failure] = Download("/trickle/100000", 200000, limits);
  EXPECT_EQ(end, "file error");
  EXPECT_NE(failure.find("slower than 1024 bytes a second"), std::string::npos) << failure;
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_FALSE(TargetExists());
}

TEST_F(WinHttpUpdateTransfersTest, PlainHttpIsOnlyForLoopbackAddressesAndNeverARedirectTarget) {
  // Refused before any connection: reported at once, without a task.
  for (const std::string& server :
       {std::string("http://updates.vaultmere.invalid"), std::string("http://localhost:8080"),
        std::string("http://10.0.0.1"), std::string("ftp://127.0.0.1"),
        std::string("https://user@updates.vaultmere.invalid"), std::string("no address")}) {
    events_.ends.clear();
    auto transfers = Transfers(server);
    transfers->FetchUpdateInfo();
    transfers->FetchFile("/download/10.exe", target_, 100);
    EXPECT_EQ(events_.ends, (std::vector<std::string>{"text error", "file error"})) << server;
    EXPECT_NE(transfers->LastFailure().find("may not fetch"), std::string::npos) << server;
  }
  // A loopback server may not send the transfer to plain HTTP, not even on itself.
  for (const std::string& to :
       {server_ + "/download/10.exe", std::string("http://updates.vaultmere.invalid/x.exe")}) {
    const auto [end, failure] = Download("/redirect/" + to, 100);
    EXPECT_EQ(end, "file error") << to;
    EXPECT_NE(failure.find("refused a redirect to " + to), std::string::npos) << failure;
  }
}

// HTTPS is followed, also from a redirect, but a certificate that no root vouches for ends the
// transfer.
TEST_F(WinHttpUpdateTransfersTest, AnHttpsServerWithAnUntrustedCertificateIsRefused) {
  const std::string tls = Environment("VM_TEST_TLS_SERVER");
  auto transfers = Transfers(tls);
  transfers->FetchUpdateInfo();
  AwaitEnds(1);
  EXPECT_EQ(events_.ends, std::vector<std::string>{"text error"});
  EXPECT_NE(transfers->LastFailure().find("no trusted secure connection"), std::string::npos)
      << transfers->LastFailure();
  const auto [end, failure] = Download("/redirect/" + tls + "/download/10.exe", 100);
  EXPECT_EQ(end, "file error");
  EXPECT_NE(failure.find("no trusted secure connection"), std::string::npos) << failure;
}

TEST_F(WinHttpUpdateTransfersTest, AnUnreachableServerIsReportedWithItsCause) {
  auto transfers = Transfers("http://127.0.0.1:" + Environment("VM_TEST_CLOSED_PORT"));
  transfers->FetchUpdateInfo();
  AwaitEnds(1);
  EXPECT_EQ(events_.ends, std::vector<std::string>{"text error"});
  EXPECT_NE(transfers->LastFailure().find("cannot be reached"), std::string::npos)
      << transfers->LastFailure();
}

TEST_F(WinHttpUpdateTransfersTest, AnAbortReportsAtOnceAndNothingOfTheTransferArrivesLater) {
  auto transfers = Transfers(server_);
  transfers->FetchFile("/trickle/100000", target_, 200000);
  // The component is busy: a second request is dropped.
  transfers->FetchFile("/download/10.exe", target_, 100);
  ASSERT_TRUE(queue_.RunUntil([&] { return !events_.progress.empty(); }));
  transfers->AbortFile();
  EXPECT_EQ(events_.ends, std::vector<std::string>{"file error"});
  EXPECT_EQ(transfers->LastFailure(), "aborted");
  // A new transfer after the abort is not confused with the aborted one.
  transfers->FetchFile("/download/10.exe", target_, 100);
  AwaitEnds(2);
  EXPECT_EQ(events_.ends, (std::vector<std::string>{"file error", "file 10"}));
  EXPECT_EQ(vm::testing::ReadWholeFile(target_).size(), 10u);
  // The aborted transfer drops what it wrote once it notices, at its next piece of the body.
  EXPECT_TRUE(queue_.RunUntil([&] { return FilesInFolder() == 1; }));
  EXPECT_EQ(events_.ends.size(), 2u);
}

}  // namespace
}  // namespace vm::update
