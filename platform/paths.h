// The folders of the user and of the program, and the path forms the programs compare and
// store. Paths are UTF-8 strings; folder results end in "/".
#pragma once

#include <string>

namespace vm::platform {

// The user's home folder ($HOME, else the password database), without a trailing "/".
std::string HomeFolder();

// The product's own data folder, $XDG_DATA_HOME/Quillon Software/Vaultmere/ (~/.local/share when
// the variable is unset or not absolute), with a trailing "/". It is not created here.
std::string AppDataDir();

// The user's private temporary folder, ${TMPDIR:-/tmp}/vaultmere-<uid>/ in its long path form,
// with a trailing "/". It is created with mode 0700 when missing (an existing one of the user's
// own gets 0700 back). Raises vm::Exception with a message naming the folder when it is a
// symbolic link, not a folder, belongs to someone else or cannot be created.
std::string VmrTempPath();

// The full path of the running executable (/proc/self/exe); empty when it cannot be read.
std::string ProgramPath();

// The folder of the running executable with a trailing "/".
std::string ProgramFolder();

// The path as the system's own programs write it, for settings that they read (the Explorer
// menu reads ApplicationPath): with "\" between its components on Windows, unchanged elsewhere.
std::string SystemPathForm(std::string path);

// The path made absolute against the working folder, with empty and "." components removed and
// ".." components resolved by name (links are not resolved). A trailing "/" is kept.
std::string ExpandFileName(const std::string& path);

// The long path form: the expanded path, taken component by component; each component is looked
// up by its exact name in the folder built so far, and once one is missing (or cannot be looked
// up) the rest is kept as written.
std::string LongPathForm(const std::string& path);

// The folder part of a path, with its trailing "/": "a/b/c" -> "a/b/", "/c" -> "/"; empty for a
// bare name, so FolderOf(path) + NameOf(path) == path.
std::string FolderOf(const std::string& path);

// The last name of a path: "a/b/c" -> "c", "c" -> "c", "a/" -> "".
std::string NameOf(const std::string& path);

// The folder holding a path's entry, to be opened: FolderOf(path), or "./" for a bare name.
std::string FolderToOpen(const std::string& path);

// True when the path does not depend on the working folder: "/..." everywhere, and on Windows
// also a drive's "C:/..." or "C:\\...", and "\\..." (a share, or the working drive's root).
bool IsAbsolutePath(const std::string& path);

// Appends "/" unless the path already ends in one.
std::string IncludeTrailingSlash(const std::string& path);

// Creates the folder with every missing parent. `privateToUser` gives new folders mode 0700
// instead of 0777 less the umask. True when the folder exists afterwards.
bool ForceDirectories(const std::string& path, bool privateToUser = false);

}  // namespace vm::platform
