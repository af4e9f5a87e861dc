#include "payload/payload.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/exception.h"
#include "platform/os_error.h"

namespace vm {
namespace {

using platform::File;

constexpr int64_t kCopyBufferSize = 1 << 20;

// Raises the error of the last failed call, or an I/O error when the call left none (a write
// that wrote nothing, a read that ended early).
[[noreturn]] void ThrowIoError(const std::string& path) {
  throw platform::OsError(errno != 0 ? errno : EIO, path);
}

// Copies exactly `length` bytes from the current position of `from` to `to`.
void CopyBytes(File& from, const std::string& fromPath, File& to, const std::string& toPath,
               int64_t length) {
  std::vector<char> buffer(static_cast<size_t>(std::min(length, kCopyBufferSize)));
  while (length > 0) {
    const int64_t want = std::min<int64_t>(length, static_cast<int64_t>(buffer.size()));
    errno = 0;
    if (from.Read(buffer.data(), want) != want) ThrowIoError(fromPath);
    errno = 0;
    if (to.Write(buffer.data(), want) != want) ThrowIoError(toPath);
    length -= want;
  }
}

}  // namespace

std::optional<PayloadRange> PayloadRangeOf(int64_t fileSize, int32_t trailer) {
  const int64_t value = trailer;
  if (value < kPayloadTrailerSize || value > fileSize) return std::nullopt;
  return PayloadRange{fileSize - value, value - kPayloadTrailerSize};
}

bool AppendPayload(const std::string& targetPath, File& payload) {
  if (!platform::FileExists(targetPath)) return false;
  File target = File::OpenReadWrite(targetPath);
  if (!target) ThrowIoError(targetPath);
  AppendPayload(target, targetPath, payload);
  return true;
}

void AppendPayload(File& target, const std::string& targetPath, File& payload) {
  errno = 0;
  const int64_t size = payload.Size();
  if (size < 0) ThrowIoError("");
  if (!PayloadFits(size)) {
    throw Exception("The payload of " + targetPath + " is too large for a self-extracting file.");
  }
  const int64_t end = target.Size();
  if (end < 0 || !target.Seek(end)) ThrowIoError(targetPath);
  if (!payload.Seek(0)) ThrowIoError("");
  CopyBytes(payload, "", target, targetPath, size);

  const uint32_t value = static_cast<uint32_t>(size + kPayloadTrailerSize);
  const unsigned char trailer[kPayloadTrailerSize] = {
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  errno = 0;
  if (target.Write(trailer, sizeof(trailer)) != kPayloadTrailerSize) ThrowIoError(targetPath);
}

bool ExtractPayload(const std::string& programPath, File& destination) {
  if (!platform::FileExists(programPath)) return false;
  File program = File::OpenRead(programPath, false);
  if (!program) ThrowIoError(programPath);
  const int64_t size = program.Size();
  if (size < 0) ThrowIoError(programPath);
  if (size < kPayloadTrailerSize) return false;

  unsigned char trailer[kPayloadTrailerSize];
  errno = 0;
  if (!program.Seek(size - kPayloadTrailerSize) ||
      program.Read(trailer, sizeof(trailer)) != kPayloadTrailerSize) {
    ThrowIoError(programPath);
  }
  const uint32_t raw = uint32_t{trailer[0]} | uint32_t{trailer[1]} << 8 |
                       uint32_t{trailer[2]} << 16 | uint32_t{trailer[3]} << 24;
  const auto range = PayloadRangeOf(size, static_cast<int32_t>(raw));
  if (!range) return false;
  if (!program.Seek(range->offset)) ThrowIoError(programPath);
  CopyBytes(program, programPath, destination, "", range->length);
  return true;
}

}  // namespace vm
