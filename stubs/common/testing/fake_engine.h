// Test helper: a StubEngine over an in-memory file system, whose payload, password and
// failures a test sets up, and which records every operation in order.
#pragma once

#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "base/exception.h"
#include "stubs/common/stub_engine.h"

namespace vm::stubs::testing {

class FakeEngine : public StubEngine {
 public:
  // Set up by the test.
  bool hasPayload = true;          // the program carries a payload
  bool copyFails = false;          // the payload copy cannot be written
  bool payloadIsContainer = true;  // the payload copy probes as a container
  std::string password = "secret";
  std::string plainContent = "plain";  // what a successful decode writes
  std::vector<int> decodeSteps = {0, 50, 100};
  bool folderCreationFails = false;
  bool decodeRunsOutOfMemory = false;  // the decoder raises std::bad_alloc
  bool openFails = false;
  // Called at each progress step of a decode (for a test that acts meanwhile).
  std::function<void(int)> duringDecode;

  // The file system: path to content; folders are kept apart.
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  std::map<std::string, std::string> timesFrom;  // target -> file whose times it received

  // What happened, one line per operation ("copy payload <path>", "decode <src> -> <dst>",
  // "shred <path>", "open <path>", "open and wait <path>", "delete <path>", ...).
  std::vector<std::string> log;
  int decodeCalls = 0;

  bool CopyPayload(const std::string& programPath, const std::string& copyPath) override {
    log.push_back("copy payload " + copyPath);
    if (copyFails) throw Exception("Cannot write file " + copyPath + ".");
    files[copyPath] = "";
    if (!hasPayload) return false;
    files[copyPath] = "container of " + programPath;
    return true;
  }
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  bool FolderExists(const std::string& path) override {
    return folders.count(path) != 0 || folders.count(path + "/") != 0;
  }
  bool CreateFolders(const std::string& path) override {
    log.push_back("create folders " + path);
    if (folderCreationFails) return false;
    folders.insert(path);
    return true;
  }
  bool RemoveEmptyFolder(const std::string& path) override {
    log.push_back("remove folder " + path);
    for (const auto& [file, content] : files)
      if (file.starts_with(path)) return false;
    return folders.erase(path) != 0;
  }
  bool IsEncryptedFile(const std::string& path) override {
    return FileExists(path) && payloadIsContainer;
  }
  void Decode(const std::string& source, const std::string& target, const std::string& passwordText,
              const DecodeProgress& progress) override {
    ++decodeCalls;
    log.push_back("decode " + source + " -> " + target);
    if (!FileExists(source)) throw Exception("Cannot open " + source);
    if (passwordText != password) throw Exception("Invalid password.");
    if (decodeRunsOutOfMemory) throw std::bad_alloc();
    if (folderCreationFails) throw Exception("Cannot create " + target);
    for (int step : decodeSteps) {
      bool abort = false;
      if (progress) progress(step, abort);
      if (duringDecode) duringDecode(step);
      if (abort) {
        files[target] = "partial";
        log.push_back("decode aborted");
        return;
      }
    }
    files[target] = plainContent;
  }
  // The decrypted data lives in `files` under folder + name until it is shredded or dropped.
  class FakeTemporary : public TemporaryPlainFile {
   public:
    FakeTemporary(FakeEngine& engine, std::string path) : engine_(engine), path_(std::move(path)) {}
    ~FakeTemporary() override { engine_.files.erase(path_); }
    const std::string& path() const override { return path_; }
    bool Shred(const ShredProgress& progress) override {
      return engine_.ShredFile(path_, progress);
    }

   private:
    FakeEngine& engine_;
    std::string path_;
  };
  std::unique_ptr<TemporaryPlainFile> DecodeToTemporary(const std::string& source,
                                                        const std::string& folder,
                                                        const std::string& name,
                                                        const std::string& passwordText,
                                                        const DecodeProgress& progress) override {
    const std::string target = folder + name;
    Decode(source, target, passwordText, progress);
    if (files[target] == "partial") {
      files.erase(target);
      throw Exception("Decoding stopped.");
    }
    return std::make_unique<FakeTemporary>(*this, target);
  }
  void CopyFileTimes(const std::string& from, const std::string& to) override {
    log.push_back("copy times " + from + " -> " + to);
    if (!FileExists(to)) throw Exception("Cannot set times of " + to);
    timesFrom[to] = from;
  }
  bool DeleteFile(const std::string& path) override {
    if (files.erase(path)) log.push_back("delete " + path);
    return true;
  }
  std::vector<int> shredProgress = {0, 500, 1000};
  bool ShredFile(const std::string& path, const ShredProgress& progress) override {
    log.push_back("shred " + path);
    if (!FileExists(path)) return false;
    for (int p : shredProgress)
      if (progress) progress(p);
    files.erase(path);
    return true;
  }
  void OpenFile(const std::string& path) override {
    log.push_back("open " + path);
    if (openFails) throw Exception("No application for " + path);
  }
  void OpenFileAndWait(const std::string& path) override {
    log.push_back("open and wait " + path);
    if (openFails) throw Exception("No application for " + path);
  }

  bool Logged(const std::string& line) const {
    for (const auto& l : log)
      if (l == line) return true;
    return false;
  }
  // Index of the first log line beginning with `prefix`, or -1.
  int IndexOf(const std::string& prefix) const {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace vm::stubs::testing
