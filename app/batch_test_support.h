// Fixtures of the batch tests: a private folder tree with a program folder holding stand-in
// stubs, a temporary folder, the English texts, and a view that records what a run shows.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#ifndef _WIN32  // file size limits and processes of this system
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/batch_state.h"
#include "app/batch_view.h"
#include "app/file_list.h"
#include "app/language.h"
#include "base/secure_wipe.h"
#include "container/container.h"
#include "platform/file_times.h"

namespace vm::testing_support {

// Everything a batch shows, in order, as "kind:text" lines.
class RecordingView : public TBatchView {
 public:
  void SetStatusText(const std::string& text, TStatusFit) override {
    Call("status", text);
    status = text;
    Log("status", text);
    if (onStatus) onStatus(text);
  }
  void SetSummaryText(const std::string& text) override {
    Call("summary", text);
    summary = text;
    Log("summary", text);
  }
  void SetFileProgress(int position, int maximum) override {
    Call("file", std::to_string(position) + "/" + std::to_string(maximum));
    fileProgress.push_back(position);
    if (position > 0 && onFileProgress) onFileProgress(position);
    (void)maximum;
  }
  void SetTotalProgress(int position, int maximum) override {
    Call("total", std::to_string(position) + "/" + std::to_string(maximum));
    totalProgress.push_back(position);
    totalMaximum = maximum;
  }
  void EnableCancel(bool enabled) override {
    Call("cancel", enabled ? "on" : "off");
    cancelEnabled = enabled;
    Log("cancel", enabled ? "on" : "off");
  }
  bool Confirm(const std::string& text) override {
    Call("confirm", text);
    Log("confirm", text);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Warn(const std::string& text, bool systemModal) override {
    Call("warn", text);
    Log(systemModal ? "warn!" : "warn", text);
  }
  bool AskYesNo(const std::string& text) override {
    Call("ask", text);
    Log("ask", text);
    return false;
  }
  void WorkingOn(const std::string& path) override { Call("working on", path); }
  void RowPassedOver(const std::string& source, TPassedOver why) override {
    Call("passed over", source + " " + std::to_string(static_cast<int>(why)));
  }
  void Pump() override {
    Call("pump", "");
    ++pumps;
    if (onPump) onPump();
  }
  void EndOfRun(const std::string& cancelCaption) override {
    Call("end", cancelCaption);
    Log("end", cancelCaption);
  }

  // The recorded lines of one kind, in order.
  std::vector<std::string> Of(const std::string& kind) const {
    std::vector<std::string> texts;
    const std::string prefix = kind + ":";
    for (const std::string& line : log) {
      if (line.rfind(prefix, 0) == 0) texts.push_back(line.substr(prefix.size()));
    }
    return texts;
  }

  std::vector<std::string> log;
  // Every call, in order, with what it was given.
  std::vector<std::string> calls;
  // The calls without the pumps: how often a wait pumps the window depends on how long it
  // waits, so only the other calls are the same in every run.
  std::vector<std::string> CallsButPumps() const {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
      if (call != "pump:") kept.push_back(call);
    }
    return kept;
  }
  std::string status;
  std::string summary;
  std::vector<int> fileProgress;
  std::vector<int> totalProgress;
  int totalMaximum = 0;
  bool cancelEnabled = true;
  int pumps = 0;
  // Answers of the confirmations, OK once they run out.
  std::deque<bool> answers;
  std::function<void()> onPump;
  std::function<void(const std::string&)> onStatus;
  std::function<void(int)> onFileProgress;

 private:
  void Log(const char* kind, const std::string& text) { log.push_back(kind + (":" + text)); }
  void Call(const char* kind, const std::string& text) { calls.push_back(kind + (":" + text)); }
};

#ifndef _WIN32
// Runs `body` in a child process under a file size limit of `limit` bytes, which stands in for
// a full disk (writes past it fail with EFBIG); returns what `body` returned, or -1.
inline int WithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit bound{limit, limit};
    ::_exit(::setrlimit(RLIMIT_FSIZE, &bound) == 0 ? body() : 99);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
#endif

class BatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vmbatch-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern + "/";
    std::filesystem::create_directories(root_ + "program");
    std::filesystem::create_directories(root_ + "temp");
    programFolder_ = root_ + "program/";
    tempPath_ = root_ + "temp/";
    ASSERT_TRUE(language_.Load("en", nullptr, nullptr));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  const std::string& S(int n) const { return language_.Str(n); }

  std::string Path(const std::string& relative) const { return root_ + relative; }

  // Writes a file, creating its folders.
  std::string Write(const std::string& relative, const std::string& content) {
    const std::string path = Path(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
  }
  static TFileEntry Entry(const std::string& path) { return FileEntryFromPath(path); }

  // Bytes that no compression makes much smaller.
  static std::string ScrambledBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 2654435761u >> 13);
    return bytes;
  }

  // Every file of the tree but the program folder: its path below the root, a blank and what
  // `describe` tells of it, sorted.
  std::vector<std::string> FilesOfTheTree(
      const std::function<std::string(const std::string& path)>& describe) const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
      const std::string path = entry.path().string();
      if (!entry.is_regular_file() || path.find("/program/") != std::string::npos) continue;
      files.push_back(path.substr(root_.size()) + " " + describe(path));
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  // Has `cancel` clicked while the status line names `path`.
  void CancelWhileWorkingOn(const std::string& path, std::function<void()> cancel) {
    view_.onStatus = [path, cancel = std::move(cancel)](const std::string& text) {
      if (text.find(path) != std::string::npos) cancel();
    };
  }

  // A stand-in stub program: a few bytes ending in four zero bytes.
  std::string MakeStub(std::string_view name) {
    return Write("program/" + std::string(name),
                 "#!stand-in stub " + std::string(name) + std::string(4, '\0'));
  }

  // Gives the file fixed, distinct access and write times and returns them.
  // Times below the second in steps of 100 ns, which every system keeps exactly.
  static platform::FileTimes Stamp(const std::string& path, int64_t seconds) {
    const platform::FileTimes times{(seconds + 1000) * 1000000000LL + 200,
                                    seconds * 1000000000LL + 100};
    platform::SetFileTimes(path, times);
    return times;
  }

  // The plain content of a container, decrypted with `password`.
  std::string Decrypt(const std::string& container, const std::string& password) {
    const std::string out = Path("decrypted.out");
    ECLDecompressAndDecryptHugeFile(container, out, password, nullptr);
    std::string content = Read(out);
    std::filesystem::remove(out);
    return content;
  }

  std::string root_;
  std::string programFolder_;
  std::string tempPath_;
  Language language_{VM_LANG_SOURCE_DIR};
  TBatchState state_;
  RecordingView view_;
};

}  // namespace vm::testing_support
