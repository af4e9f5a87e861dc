// Small helpers for the container tests: a private temporary folder and whole-file access.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "container/block_codec.h"

namespace vm::testing_support {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vmtest-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Compressible text-like bytes followed by noise, reproducible from the seed.
inline std::vector<uint8_t> SampleData(size_t size, uint32_t seed = 1) {
  std::mt19937 gen(seed);
  std::vector<uint8_t> out(size);
  for (size_t i = 0; i < size; ++i) {
    out[i] = (i % 4096) < 3000 ? static_cast<uint8_t>("the quick brown fox "[gen() % 20])
                               : static_cast<uint8_t>(gen());
  }
  return out;
}

// One block of `in` (the test fails when encoding does).
inline std::vector<uint8_t> EncodeBlock(const std::vector<uint8_t>& in, const std::string& password,
                                        uint8_t level, bool skipChecksum = true) {
  MallocBuffer out;
  int32_t size = 0;
  EXPECT_TRUE(ECLCompressAndEncryptBuffer(in.data(), static_cast<int32_t>(in.size()), &out, &size,
                                          password, level, skipChecksum));
  return std::vector<uint8_t>(out.get(), out.get() + size);
}

// The plain data of one block, or false.
inline bool DecodeBlock(const std::vector<uint8_t>& block, const std::string& password,
                        std::vector<uint8_t>* plain) {
  MallocBuffer out;
  int32_t size = 0;
  if (!ECLDecompressAndDecryptBuffer(block.data(), static_cast<int32_t>(block.size()), &out,
                                     password, &size)) {
    return false;
  }
  plain->assign(out.get(), out.get() + size);
  return true;
}

}  // namespace vm::testing_support
