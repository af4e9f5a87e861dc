#include "app/update_info.h"

#include <charconv>

#include "platform/update_program.h"

#ifndef VM_PACKAGE_ARCHITECTURE
#error "VM_PACKAGE_ARCHITECTURE comes from CMake"
#endif

namespace vm {
namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += !IsContinuationByte(c);
  return count;
}

// The byte offset of character `index` (0-based); text.size() when the text is shorter.
size_t CharacterOffset(std::string_view text, size_t index) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    if (seen++ == index) return i;
  }
  return text.size();
}

// The text from its character `first` (0-based) to its end.
std::string_view FromCharacter(std::string_view text, size_t first) {
  return text.substr(CharacterOffset(text, first));
}

}  // namespace

std::vector<std::string> UpdateInfoLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

bool ParseUpdateInfo(std::string_view text, std::string_view thisVersion, TUpdateInfo& info) {
  info.ThisVersion = thisVersion;
  info.NetVersion = thisVersion;
  info.NetVersionSize = "0";
  const std::vector<std::string> lines = UpdateInfoLines(text);
  if (lines.size() < 3) return true;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(kUpdateInfoMarker) == std::string::npos) continue;
    if (i + 2 >= lines.size()) return false;
    info.NetVersion = FromCharacter(lines[i + 1], 8);
    info.NetVersionSize = FromCharacter(lines[i + 2], 5);
    return true;
  }
  return true;
}

std::optional<int> VersionNumber(std::string_view versionText) {
  if (CharacterCount(versionText) < 5) return std::nullopt;
  int number = 0;
  for (size_t index : {0, 2, 3, 4}) {
    const char c = versionText[CharacterOffset(versionText, index)];
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

UpdateInfoOutcome EvaluateUpdateInfo(std::string_view text, std::string_view thisVersion) {
  UpdateInfoOutcome outcome;
  if (!ParseUpdateInfo(text, thisVersion, outcome.info)) return outcome;
  const std::optional<int> installed = VersionNumber(outcome.info.ThisVersion);
  const std::optional<int> offered = VersionNumber(outcome.info.NetVersion);
  if (!installed || !offered) return outcome;
  outcome.usable = true;
  outcome.newer = *installed < *offered;
  return outcome;
}

std::optional<int> DownloadSizeKilobytes(std::string_view sizeText) {
  const size_t count = CharacterCount(sizeText);
  if (count < 3) return std::nullopt;
  std::string_view number = sizeText.substr(0, CharacterOffset(sizeText, count - 3));
  int kilobytes = 0;
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), kilobytes);
  if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
      kilobytes < 0) {
    return std::nullopt;
  }
  return kilobytes;
}

std::optional<std::string> UpdateFileName(std::string_view netVersion) {
  if (!platform::kUpdateIsPackage) return std::string(platform::kUpdateProgramName);
  const auto digit = [&](size_t i) { return netVersion[i] >= '0' && netVersion[i] <= '9'; };
  if (netVersion.size() != 5 || netVersion[1] != '.' || !digit(0) || !digit(2) || !digit(3) ||
      !digit(4)) {
    return std::nullopt;
  }
  std::string version = {netVersion[0], '.', netVersion[2], '.', netVersion[3]};
  if (netVersion[4] != '0') version += {'.', netVersion[4]};
  return "vaultmere_" + version + "_" VM_PACKAGE_ARCHITECTURE ".deb";
}

}  // namespace vm
