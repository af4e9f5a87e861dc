// The masked names under which a file or folder is renamed before it is deleted.
#pragma once

#include <string>

namespace vm {

// The nine characters of the nine renames, in order.
inline constexpr char kRenameCharacters[] = "xyz890XYZ";

// `name` (a file name without folder) with every character replaced by `ch` except ".", which
// stays, so the masked name keeps the shape of the original. A character is one UTF-8 sequence,
// so the masked name has as many characters as the original, not as many bytes.
std::string MaskedFileName(const std::string& name, char ch);
// `name` (a folder name without its parent) with every character replaced by `ch`, "." too.
std::string MaskedFolderName(const std::string& name, char ch);

}  // namespace vm
