// Test support: a private home for the duration of a test (PrivateTestFolders), and the
// reading and writing of files below it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/private_test_folders.h"

namespace vm::testing {

// The bytes of a file; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class IsolatedHomeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_THROW(folders_.emplace()); }
  void TearDown() override { folders_.reset(); }

  static void SetEnv(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
  }

  // The temporary folder, without a trailing "/".
  const std::string& root() const { return folders_->root(); }

  // Creates a file (and its folders) below the root with the given bytes; returns its path.
  std::string WriteFile(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = root() + "/" + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  static std::string ReadFile(const std::string& path) { return ReadWholeFile(path); }

 private:
  std::optional<PrivateTestFolders> folders_;
};

}  // namespace vm::testing
