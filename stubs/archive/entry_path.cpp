#include "stubs/archive/entry_path.h"

namespace vm::stubs {

namespace {

std::string WithSlashes(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

bool HasDriveLetter(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

std::optional<std::vector<std::string>> SafeEntryComponents(const std::string& storedName) {
  const std::string name = WithSlashes(storedName);
  if (name.empty() || name[0] == '/' || HasDriveLetter(name)) return std::nullopt;
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") components.push_back(part);
    start = end + 1;
  }
  if (components.empty()) return std::nullopt;
  return components;
}

EntryNameParts SplitEntryName(const std::string& storedName) {
  const std::string name = WithSlashes(storedName);
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return {name, {}};
  return {name.substr(slash + 1), name.substr(0, slash + 1)};
}

}  // namespace vm::stubs
