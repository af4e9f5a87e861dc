#include "shellext/program_path.h"

namespace vm::shellext {

std::u16string BesideProgram(std::u16string_view applicationPath, std::u16string_view name) {
  const std::size_t end = applicationPath.find_last_of(u"\\/:");
  if (end == std::u16string_view::npos) return {};
  std::u16string path(applicationPath.substr(0, end + 1));
  path += name;
  return path;
}

}  // namespace vm::shellext
