// CRC-32 of the container: the common reflected table (polynomial 0xEDB88320), a start value
// given by the caller and no final inversion.
#pragma once

#include <cstdint>

namespace vm {

// Returns `crc` unchanged for a null pointer or a size of 0 or less.
uint32_t UpdateCRC32(uint32_t crc, const void* data, int32_t size);

}  // namespace vm
