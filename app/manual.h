// The user manual that "Hilfe" and F1 open: de.pdf when the language tile shows "de" (in any
// case), else en.pdf.
#pragma once

#include <string>
#include <string_view>

namespace vm {

// The manual's file name for the code shown on the language tile.
std::string ManualFileName(std::string_view tileCode);

// The manual's path: in `programFolder` (with or without a trailing "/"), else in
// "../share/vaultmere/" beside it (an installed program); empty when neither holds it.
std::string FindManual(const std::string& programFolder, std::string_view tileCode);

// Opens the manual with the desktop's default viewer; nothing happens when the file is missing.
// False when the manual is there but nothing opens it: `*path` is where it lies and `*cause`
// why it was not opened, for the user to open it some other way.
bool OpenManual(const std::string& programFolder, std::string_view tileCode, std::string* path,
                std::string* cause);

}  // namespace vm
