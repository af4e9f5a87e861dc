#include "app/wizard_checks.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "payload/payload_names.h"

namespace vm {
namespace {

// Decodes UTF-8; a byte that starts no valid sequence stands for itself, so nothing typed is
// lost to the measure.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = (byte & 0xE0) == 0xC0   ? 2
                               : (byte & 0xF0) == 0xE0 ? 3
                               : (byte & 0xF8) == 0xF0 ? 4
                                                       : 1;
    char32_t cp = byte & (0xFF >> (length + 1));
    bool valid = length > 1 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(valid ? cp : char32_t{byte});
    i += valid ? length : 1;
  }
  return out;
}

bool IsBlankOrControl(char32_t c) {
  return c <= U' ' || (c >= 0x7F && c < 0xA0);
}

std::u32string Trimmed(const std::u32string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlankOrControl(text[begin])) ++begin;
  while (end > begin && IsBlankOrControl(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool EndsWith(const std::u32string& text, const std::u32string& tail) {
  return !tail.empty() && text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::u32string WithoutAll(std::u32string text, const std::u32string& part) {
  if (part.empty()) return text;
  for (std::size_t at = text.find(part); at != std::u32string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

}  // namespace

bool IsUsableOutputPath(std::string_view path) {
  return !path.empty() && path.find_first_of("><|*?\"") == std::string_view::npos;
}

bool IsUsableArchivePath(std::string_view path) {
  return IsUsableOutputPath(path) && SfxTargetOfProgram(path).has_value();
}

float PasswordStrength(std::string_view password, const DateLocale& locale) {
  std::u32string text = Trimmed(Decode(password));

  std::u32string dateText = text;
  if (EndsWith(dateText, locale.Separator))
    dateText.resize(dateText.size() - locale.Separator.size());
  if (ReadsAsDate(dateText, locale)) {
    text = WithoutAll(text, locale.Separator);
  }

  text.erase(std::unique(text.begin(), text.end()), text.end());
  const std::size_t n = text.size();
  if (n < 2) return 0.0f;

  bool digit = false, capital = false, small = false, other = false;
  for (char32_t c : text) {
    if (c >= U'0' && c <= U'9')
      digit = true;
    else if (c >= U'A' && c <= U'Z')
      capital = true;
    else if (c >= U'a' && c <= U'z')
      small = true;
    else
      other = true;
  }
  const float digits = digit ? 1.5f : 0.0f;
  const float capitals = capital ? 2.1f : 0.0f;
  const float smalls = small ? 1.9f : 0.0f;
  const float others = other ? 2.5f : 0.0f;

  const std::set<char32_t> distinct(text.begin(), text.end());
  const float g = 10.0f * static_cast<float>(distinct.size()) / static_cast<float>(n);
  const float score = digits + others != 0.0f ? digits + capitals + smalls + others + g
                                              : (capitals + smalls) / 2.0f + g;
  const float m = static_cast<float>(std::min<std::size_t>(n, 64));
  const float log = std::log2(m);
  return score * (log * log) / 648.0f;
}

int PasswordStrengthPosition(std::string_view password, const DateLocale& locale) {
  return static_cast<int>(std::lround(PasswordStrength(password, locale) * 100.0f));
}

}  // namespace vm
