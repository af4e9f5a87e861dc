// The names that tie a self-extracting program to its stub, to the container it carries and to
// the file it recreates. Programs end in ".run", four characters like the container's ".vma",
// so every rule that cuts the last four characters of a name works on both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vm {

inline constexpr std::string_view kProgramSuffix = ".run";
inline constexpr std::string_view kContainerSuffix = ".vma";
// The stubs, looked for in the folder of the running main program.
inline constexpr std::string_view kSingleFileStubName = "vaultmereSFX.run";
inline constexpr std::string_view kArchiveStubName = "bundleSFX.run";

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
// ".run" (report.pdf.vma gives report.pdf.run).
inline std::string SelfExtractingProgramPath(std::string_view containerPath) {
  return CutLastFour(containerPath) + std::string(kProgramSuffix);
}

}  // namespace vm
