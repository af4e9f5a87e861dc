// Layout constants of the container file and its blocks, the compression-level table and the
// fixed messages. All integers are little-endian.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/exception.h"

namespace vm::format {

// File header: 128 bytes.
inline constexpr int kFileHeaderSize = 128;
inline constexpr char kFileMagic[4] = {'E', 'H', 'F', 'S'};
inline constexpr uint32_t kVersionBits = 0x4080A3D7;  // 4.02f
inline constexpr int kFileMagicOffset = 0;
inline constexpr int kFileVersionOffset = 4;
inline constexpr int kFileEncryptedOffset = 8;
inline constexpr int kFileCheckCrcOffset = 9;
inline constexpr int kFileLevelOffset = 13;
inline constexpr int kFileExtraSizeOffset = 14;
inline constexpr int kFileCheckBlockOffset = 28;
inline constexpr int kCheckBlockSize = 100;

// Block header: 24 bytes.
inline constexpr int kBlockHeaderSize = 24;
inline constexpr char kBlockMagic[4] = {'A', 'A', 'C', 'S'};
inline constexpr int kBlockDataSizeOffset = 4;
inline constexpr int kBlockPlainSizeOffset = 8;
inline constexpr int kBlockChecksumOffset = 12;
inline constexpr int kBlockLevelOffset = 16;
inline constexpr int kBlockHasChecksumOffset = 17;
inline constexpr int kBlockEncryptedOffset = 18;
inline constexpr int kBlockEncrypted2Offset = 19;
inline constexpr int kBlockExtraSizeOffset = 20;

enum class Method { kStored, kZlib, kBzip2, kPpm, kNone };

struct LevelInfo {
  Method method;
  int parameter;     // zlib level, bzip2 block size (× 100,000) or PPM maximum order
  int ppmMemoryMiB;  // PPM only
  int32_t chunkSize;
};

// The compression levels 0..9; every other level has no method.
inline LevelInfo Level(uint8_t level) {
  static constexpr LevelInfo kLevels[10] = {
      {Method::kStored, 0, 0, 1'048'576}, {Method::kZlib, 1, 0, 524'288},
      {Method::kZlib, 5, 0, 1'048'576},   {Method::kPpm, 5, 25, 1'048'576},
      {Method::kPpm, 13, 100, 1'572'864}, {Method::kZlib, 9, 0, 1'572'864},
      {Method::kPpm, 2, 10, 524'288},     {Method::kBzip2, 2, 0, 524'288},
      {Method::kBzip2, 6, 0, 1'048'576},  {Method::kBzip2, 9, 0, 1'572'864},
  };
  if (level < 10) return kLevels[level];
  return {Method::kNone, 0, 0, 1'048'576};
}

inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline uint32_t GetU32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutI32(uint8_t* p, int32_t v) {
  PutU32(p, static_cast<uint32_t>(v));
}
inline int32_t GetI32(const uint8_t* p) {
  return static_cast<int32_t>(GetU32(p));
}

// Messages of the container operations.
namespace msg {
inline std::string Quoted(const char* before, const std::string& name, const char* after = "") {
  return std::string(before) + "\"" + name + "\"" + after;
}
inline std::string CannotOpen(const std::string& n) {
  return Quoted("Cannot open file ", n);
}
inline std::string CannotCreate(const std::string& n) {
  return Quoted("Cannot create file ", n);
}
inline std::string CannotRead(const std::string& n) {
  return Quoted("Cannot read from file ", n);
}
// Made right after the failed write or flush, so errno still holds the system's reason (a full
// disk, a quota), which the message ends with.
inline std::string CannotWrite(const std::string& n) {
  const int error = errno;
  return Quoted("Cannot write to file ", n) +
         (error != 0 ? ": " + std::string(std::strerror(error)) : std::string());
}
inline std::string NotContainer(const std::string& n) {
  return Quoted("File ", n, " is not ECL Huge compressed file or has invalid header.");
}
inline std::string NoPassword(const std::string& n) {
  return Quoted("Cannot decrypt file ", n, ". Please specify password.");
}
inline std::string InvalidPassword(const std::string& n) {
  return Quoted("Cannot decrypt file ", n, ". Invalid password.");
}
inline std::string CannotReadBlockHeader(const std::string& n) {
  return Quoted("Cannot read buffer header from file ", n);
}
inline std::string CannotReadBlock(const std::string& n) {
  return Quoted("Cannot read buffer from file ", n);
}
inline std::string NeedsPassword(const std::string& n) {
  return Quoted("Cannot create file ", n, ": the authenticated format needs a password.");
}
// An authenticated container whose chunks do not all open at their places.
inline std::string Damaged(const std::string& n) {
  return Quoted("Cannot decrypt file ", n, ". The file is damaged, incomplete or was changed.");
}
inline const char kCompressionError[] = "Compression error.";
inline const char kDecompressionError[] = "Decompression error.";
inline const char kInvalidBlockLength[] =
    "ECLDecompressAndDecryptBuffer error: Invalid length of compressed data";
}  // namespace msg

// The password check of a container's header failed: no password was given for an encrypted
// container, or a wrong one. Raised apart from other failures so that a caller can ask for the
// password again.
class EPasswordRefused : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vm::format
