// The names that tie a self-extracting program to its stub, to the container it carries and to
// the file it recreates.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

inline constexpr std::string_view kContainerSuffix = ".vma";

// The system a self-extracting program is made for. Its programs end in ".run" (Linux) or
// ".exe" (Windows), four characters like the container's ".vma", so every rule that cuts the
// last four characters of a name works on all of them.
enum class SfxTarget { kLinux, kWindows };
#ifdef _WIN32
inline constexpr SfxTarget kNativeSfxTarget = SfxTarget::kWindows;
#else
inline constexpr SfxTarget kNativeSfxTarget = SfxTarget::kLinux;
#endif

inline constexpr std::string_view ProgramSuffix(SfxTarget target) {
  return target == SfxTarget::kWindows ? ".exe" : ".run";
}
// The stubs, looked for in the folder of the running main program.
inline constexpr std::string_view SingleFileStubName(SfxTarget target) {
  return target == SfxTarget::kWindows ? "vaultmereSFX.exe" : "vaultmereSFX.run";
}
inline constexpr std::string_view ArchiveStubName(SfxTarget target) {
  return target == SfxTarget::kWindows ? "bundleSFX.exe" : "bundleSFX.run";
}
// The names of the setting and of the command line: "linux" and "windows".
inline constexpr std::string_view SfxTargetName(SfxTarget target) {
  return target == SfxTarget::kWindows ? "windows" : "linux";
}
inline std::optional<SfxTarget> SfxTargetNamed(std::string_view name) {
  if (name == "linux") return SfxTarget::kLinux;
  if (name == "windows") return SfxTarget::kWindows;
  return std::nullopt;
}
// The target whose suffix the program path ends in (case-sensitive); nullopt for neither.
inline std::optional<SfxTarget> SfxTargetOfProgram(std::string_view path) {
  for (SfxTarget target : {SfxTarget::kLinux, SfxTarget::kWindows}) {
    const std::string_view suffix = ProgramSuffix(target);
    if (path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix)
      return target;
  }
  return std::nullopt;
}

// The text without its last four characters, whatever they are (no look for a dot); empty when
// it is four characters or shorter. Characters, not bytes: a UTF-8 sequence is cut whole.
inline std::string CutLastFour(std::string_view text) {
  std::size_t end = text.size();
  for (int cut = 0; cut < 4 && end > 0; ++cut) {
    --end;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  return std::string(text.substr(0, end));
}

// The single-file program of a container: its path with the last four characters replaced by
// the target's suffix (report.pdf.vma gives report.pdf.run or report.pdf.exe).
inline std::string SelfExtractingProgramPath(std::string_view containerPath,
                                             SfxTarget target = kNativeSfxTarget) {
  return CutLastFour(containerPath) + std::string(ProgramSuffix(target));
}

}  // namespace vm
