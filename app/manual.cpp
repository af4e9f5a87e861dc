#include "app/manual.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/shell_open.h"

namespace vm {

std::string ManualFileName(std::string_view tileCode) {
  std::string code(tileCode);
  for (char& c : code) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return code == "de" ? "de.pdf" : "en.pdf";
}

std::string FindManual(const std::string& programFolder, std::string_view tileCode) {
  const std::string folder = platform::IncludeTrailingSlash(programFolder);
  const std::string name = ManualFileName(tileCode);
  for (const std::string& candidate : {folder + name, folder + "../share/vaultmere/" + name}) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::string();
}

bool OpenManual(const std::string& programFolder, std::string_view tileCode, std::string* path,
                std::string* cause) {
  *path = FindManual(programFolder, tileCode);
  return path->empty() || platform::ShellOpen(*path, cause);
}

}  // namespace vm
