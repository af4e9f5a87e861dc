// The layout of a self-extracting program: the stub program unchanged, then the payload (a
// complete container, byte for byte), then a 4-byte trailer holding the payload's length plus 4
// as a signed little-endian 32-bit integer. The trailer has no magic number; whether a payload
// is usable is judged by the container code once it has been copied out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file.h"

namespace vm {

inline constexpr int64_t kPayloadTrailerSize = 4;
// The longest payload a trailer can describe: length + 4 must fit a signed 32-bit integer.
inline constexpr int64_t kMaxPayloadSize = INT32_MAX - kPayloadTrailerSize;

// True when a payload of `size` bytes can be described by the trailer.
inline bool PayloadFits(int64_t size) {
  return size >= 0 && size <= kMaxPayloadSize;
}

// Where the payload of a file lies: `offset` from the start, `length` bytes.
struct PayloadRange {
  int64_t offset;
  int64_t length;
};

// The payload of a file of `fileSize` bytes whose last four bytes read `trailer`; nullopt when
// the trailer is smaller than 4 or larger than the file (a stub without payload ends in four
// zero bytes). Computed on 64-bit values, so files of any size are handled.
std::optional<PayloadRange> PayloadRangeOf(int64_t fileSize, int32_t trailer);

// Appends the whole of `payload` (from its first byte, whatever its position) and the trailer
// to the existing file `targetPath`. Returns false, writing nothing, when the target does not
// exist. Raises vm::Exception, writing nothing, when the payload is longer than
// kMaxPayloadSize; raises platform::OsError when the target cannot be opened or written or the
// payload cannot be read, which may leave the target partly extended. The target is closed in
// every case; the caller keeps and closes `payload`.
bool AppendPayload(const std::string& targetPath, platform::File& payload);
// The same for the open file `target` (named `targetPath` in messages), which stays open.
void AppendPayload(platform::File& target, const std::string& targetPath, platform::File& payload);

// Copies the payload of the self-extracting program `programPath` to `destination` at its
// current position. Returns false, writing nothing, when the program does not exist, is
// shorter than a trailer or its trailer is out of range (see PayloadRangeOf); true when the
// payload was copied, which may be empty. Raises platform::OsError when reading the program or
// writing the destination fails. The program is closed in every case; the caller keeps and
// closes `destination`.
bool ExtractPayload(const std::string& programPath, platform::File& destination);

}  // namespace vm
