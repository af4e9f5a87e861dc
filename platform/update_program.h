// The form in which this platform receives a new version of the program from the update
// server: the program's file name and whether a detached signature file travels beside it.
#pragma once

#include <string_view>

namespace vm::platform {

#ifdef _WIN32
// The setup program carries its publisher's code signature inside itself.
inline constexpr std::string_view kUpdateProgramName = "vaultmereVV.exe";
inline constexpr std::string_view kUpdateSignatureSuffix = "";
#else
// The setup program's signature is a file of its own: the program's name plus ".sig".
inline constexpr std::string_view kUpdateProgramName = "vaultmereVV.run";
inline constexpr std::string_view kUpdateSignatureSuffix = ".sig";
#endif

// The folder of the update server that holds the setup program (and its signature).
inline constexpr std::string_view kUpdateDownloadFolder = "/download/";

}  // namespace vm::platform
