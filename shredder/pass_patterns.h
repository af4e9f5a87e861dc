// The fixed-byte passes between the random phases of the 35-pass level.
#pragma once

#include <array>
#include <cstdint>

#include "shredder/pass_random.h"

namespace vm {

inline constexpr int kPatternPassCount = 27;

// The 27 three-byte patterns; the passes use one byte of each, at a position shared by all.
extern const std::array<std::array<uint8_t, 3>, kPatternPassCount> kOverwritePatterns;

// Draws a position 0..2, takes that byte of every pattern in order, then shuffles the result
// with 27 swaps of two independently drawn positions (which may coincide).
std::array<uint8_t, kPatternPassCount> DrawPatternFillBytes(TPassRandom& random);

}  // namespace vm
