// The fuzz input as a file, for the parsers that read from a path: one file per process in the
// temporary folder, rewritten for every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vm::fuzz {

// A private folder for this process, made once and removed by the system's temporary-file
// clean-up (fuzz runs are short-lived).
inline const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    std::random_device random;
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("vm-fuzz-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// Writes the input to `name` in the work folder and returns its path.
inline std::string WriteInput(const uint8_t* data, size_t size, const std::string& name) {
  const std::filesystem::path path = WorkFolder() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path.string();
}

}  // namespace vm::fuzz
