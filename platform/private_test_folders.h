// Test support: private folders for a whole test program or one test. HOME, XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_RUNTIME_DIR and TMPDIR point into a fresh temporary folder for the object's
// life, so a test never touches the settings and files of whoever runs it, however it is
// started (on Windows the settings get a registry branch of their own, VM_SETTINGS_BRANCH); the
// variables are restored and the folder removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace vm::testing {

class PrivateTestFolders {
 public:
  PrivateTestFolders() {
#ifdef _WIN32
    // Windows' own temporary folder (TEMP), as its programs name it.
    std::string pattern = (std::filesystem::temp_directory_path() / "vm-test-XXXXXX").string();
#else
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vm-test-XXXXXX";
#endif
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("no private test folder below " + pattern);
    }
    root_ = pattern;
    for (const char* name : kVariables) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    namespace fs = std::filesystem;
    for (const char* dir : {"home", "config", "data", "runtime", "tmp"}) {
      fs::create_directories(root_ + "/" + dir);
    }
    fs::permissions(root_ + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
    Set("HOME", "/home");
    Set("XDG_CONFIG_HOME", "/config");
    Set("XDG_DATA_HOME", "/data");
    Set("XDG_RUNTIME_DIR", "/runtime");
    Set("TMPDIR", "/tmp");
#ifdef _WIN32
    // The settings live in the registry there: a branch of this object's own.
    ::_putenv_s("VM_SETTINGS_BRANCH",
                ("Software\\VaultmereTests\\" + fs::path(root_).filename().string()).c_str());
#endif
  }

  ~PrivateTestFolders() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    OpenUp(root_);
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }

  PrivateTestFolders(const PrivateTestFolders&) = delete;
  PrivateTestFolders& operator=(const PrivateTestFolders&) = delete;

  // The temporary folder, without a trailing "/".
  const std::string& root() const { return root_; }

  // Gives every folder below `path` its owner's rights back, so that it can be removed.
  static void OpenUp(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) return;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
      OpenUp(it->path());
    }
  }

 private:
  static constexpr const char* kVariables[] = {"HOME",           "XDG_CONFIG_HOME",
                                               "XDG_DATA_HOME",  "XDG_RUNTIME_DIR",
                                               "TMPDIR",         "VM_SETTINGS_BRANCH"};

  void Set(const char* name, const char* below) {
    ::setenv(name, (root_ + below).c_str(), 1);
  }

  std::string root_;
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace vm::testing
