#include "app/manual.h"

#include "platform/file_attributes.h"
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
    if (platform::IsRegularFile(candidate)) return candidate;
  }
  return std::string();
}

bool OpenManual(const std::string& programFolder, std::string_view tileCode, std::string* path,
                std::string* cause) {
  *path = FindManual(programFolder, tileCode);
  return path->empty() || platform::ShellOpen(*path, cause);
}

}  // namespace vm
