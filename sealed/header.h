// The header of the authenticated container: its fields, written and read, and its tag.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "sealed/file_keys.h"
#include "sealed/layout.h"

namespace vm::sealed {

using HeaderBytes = std::array<uint8_t, kHeaderSize>;

struct HeaderFields {
  uint8_t level = 0;
  KdfParams kdf = kDefaultKdf;
  Salt salt{};
  FileValue fileValue{};
};

// True when the bytes begin with the magic of this format (at least 8 of them given).
bool HasSealedMagic(const uint8_t* bytes, std::size_t size);

// The fields of a header, or nothing when the header is not one this reader may work on: a
// foreign magic, another version or algorithm, a level without a method, reserved bytes that
// are not zero, or a cost outside the reader's bounds. Needs no key and does no work.
std::optional<HeaderFields> ParseHeader(const HeaderBytes& bytes);

// Lowers the highest cost ParseHeader accepts in this process below the format's bounds (a
// fuzzing run does, so that every input stays quick). Never raises it above them.
void LimitReadingCost(KdfParams highest);

// The complete header with its tag.
HeaderBytes WriteHeader(const HeaderFields& fields, const SecretKey& headerKey);

// True when the header's tag is the one `headerKey` gives (compared in constant time).
bool HeaderTagMatches(const HeaderBytes& bytes, const SecretKey& headerKey);

}  // namespace vm::sealed
