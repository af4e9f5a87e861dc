// Test helper: private temporary folders and self-extracting programs made the way the
// encryption batches make them (a stub image, the container of a file, the trailer).
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "container/container.h"
#include "payload/payload.h"
#include "platform/file.h"
#include "platform/password.h"

namespace vm::stubs::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device seed;
    std::mt19937_64 gen(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("vmstub-" + std::to_string(gen()));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder with a trailing "/".
  std::string str() const { return path_.string() + "/"; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A scratch folder laid out as a stub's setup expects: an empty "temp" and "home" inside.
class StubFolder : public ScratchFolder {
 public:
  StubFolder() {
    std::filesystem::create_directories(*this / "temp");
    std::filesystem::create_directories(*this / "home");
  }
};

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// The image of a stub program as shipped: some bytes, then four zero bytes.
inline void WriteStubImage(const std::string& path) {
  WriteText(path, std::string("stub program image") + std::string(4, '\0'));
}

// Encrypts `plainFile` with `password` (UTF-8) into `containerPath`.
inline void MakeContainer(const std::string& plainFile, const std::string& containerPath,
                          const std::string& password, uint8_t level = 1) {
  const auto bytes = platform::PasswordBytesForEncryption(password);
  ECLCompressAndEncryptHugeFile(plainFile, containerPath, bytes ? bytes->str() : std::string(),
                                level, nullptr);
}

// Makes `programPath` a self-extracting program carrying the container of `plainFile`, with the
// plain file's times, as the batch does. `scratch` holds the intermediate container. The program
// is a copy of `stubProgram` when one is given, else a stub image of a few bytes.
inline void MakeSelfExtracting(const std::string& plainFile, const std::string& programPath,
                               const std::string& password, const std::string& scratchContainer,
                               const std::string& stubProgram = {}) {
  MakeContainer(plainFile, scratchContainer, password);
  if (stubProgram.empty()) {
    WriteStubImage(programPath);
  } else {
    std::filesystem::copy_file(stubProgram, programPath,
                               std::filesystem::copy_options::overwrite_existing);
  }
  platform::File container = platform::File::OpenRead(scratchContainer);
  AppendPayload(programPath, container);
  container.Close();
  std::filesystem::remove(scratchContainer);
  std::filesystem::last_write_time(programPath, std::filesystem::last_write_time(plainFile));
}

// Sets the modification time of `path` to `secondsAgo` seconds before now.
inline void SetAge(const std::string& path, int secondsAgo) {
  std::filesystem::last_write_time(
      path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

}  // namespace vm::stubs::testing
