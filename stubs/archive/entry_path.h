// Which stored names of a ZIP archive may be extracted, and where they land.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vm::stubs {

// The components of a stored entry name, with "\" read as a separator like "/" and empty and
// "." components dropped. nullopt for a name that could leave the destination folder: an
// absolute name ("/etc/x", "\x", "C:x", "//host/x"), one with a ".." component, or one with
// nothing left.
std::optional<std::vector<std::string>> SafeEntryComponents(const std::string& storedName);

// The stored name split into its file name (the last component, empty for a folder entry,
// whose name ends in a separator) and its folder path (what comes before, ending in "/", empty
// at the top level). Separators are shown as "/".
struct EntryNameParts {
  std::string fileName;
  std::string folderPath;
};
EntryNameParts SplitEntryName(const std::string& storedName);

}  // namespace vm::stubs
