#include "shredder/shred_names.h"

#include <cstddef>

namespace vm {
namespace {

// The byte length of the UTF-8 character that starts at `i`; 1 for a byte that does not start
// a well-formed sequence.
std::size_t CharacterLength(const std::string& s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t expected = 1;
  if ((lead & 0xE0) == 0xC0) {
    expected = 2;
  } else if ((lead & 0xF0) == 0xE0) {
    expected = 3;
  } else if ((lead & 0xF8) == 0xF0) {
    expected = 4;
  }
  if (i + expected > s.size()) return 1;
  for (std::size_t k = 1; k < expected; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return expected;
}

std::string Mask(const std::string& name, char ch, bool keepDots) {
  std::string masked;
  masked.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); i += CharacterLength(name, i)) {
    masked += (keepDots && name[i] == '.') ? '.' : ch;
  }
  return masked;
}

}  // namespace

std::string MaskedFileName(const std::string& name, char ch) {
  return Mask(name, ch, true);
}

std::string MaskedFolderName(const std::string& name, char ch) {
  return Mask(name, ch, false);
}

}  // namespace vm
