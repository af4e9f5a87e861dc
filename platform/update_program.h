// The form in which this platform receives a new version of the program from the update
// server: the file's name and whether a detached signature file travels beside it.
#pragma once

#include <string_view>

namespace vm::platform {

#ifdef _WIN32
// The setup program carries its publisher's code signature inside itself and has one name,
// whatever the version; it installs the new version once started.
inline constexpr bool kUpdateIsPackage = false;
inline constexpr std::string_view kUpdateProgramName = "vaultmereVV.exe";
inline constexpr std::string_view kUpdateSignatureSuffix = "";
#else
// A new version is the Debian package of this build's architecture, named as Debian names it
// ("vaultmere_4.3.0_amd64.deb"), which the system's package manager installs. Its signature
// is a file of its own: the package's name plus ".sig".
inline constexpr bool kUpdateIsPackage = true;
inline constexpr std::string_view kUpdateProgramName = "";
inline constexpr std::string_view kUpdateSignatureSuffix = ".sig";
#endif

// The folder of the update server that holds the new version (and its signature).
inline constexpr std::string_view kUpdateDownloadFolder = "/download/";

}  // namespace vm::platform
