// The subcommands' synopses and what is printed from them: usage lines, usage errors and help
// pages. A synopsis holds only what users type (command and option names, placeholders such as
// FILE), so it reads the same in every language.
#pragma once

#include <string>
#include <string_view>

namespace vm::cli {

// Each synopsis starts with its subcommand's name; its later lines are indented by eight blanks.
inline constexpr char kEncodeSynopsis[] =
    "encode [--level N] [--format 1|2] [--force] [--quiet] PASSWORD-OPTION SOURCE DEST";
inline constexpr char kDecodeSynopsis[] = "decode [--force] [--quiet] PASSWORD-OPTION SOURCE DEST";
inline constexpr char kProbeSynopsis[] = "probe FILE";
inline constexpr char kShredSynopsis[] =
    "shred [--level lowest|lower|normal|higher|highest] [--force] [--quiet] FILE...";
inline constexpr char kEncryptSynopsis[] =
    "encrypt [--mode originals|copies|archive] [--output-dir DIR] [--archive FILE] [--sfx]\n"
    "        [--sfx-target linux|windows]\n"
    "        [--method zlib|bzip|ppm|none] [--priority 0|1|2]\n"
    "        [--shred lowest|lower|normal|higher|highest]\n"
    "        [--format 1|2] [--save-job FILE] [--job FILE] [--no-verify] [--yes] [--quiet]\n"
    "        PASSWORD-OPTION PATH...";
inline constexpr char kDecryptSynopsis[] =
    "decrypt [--mode originals|copies] [--output-dir DIR] [--open] [--delete-after-access]\n"
    "        [--yes] [--quiet] PASSWORD-OPTION PATH...";

// `synopsis` with `indent` before each of its lines.
std::string IndentSynopsis(std::string_view synopsis, std::string_view indent);

// "usage: vaultmere-cli SYNOPSIS" in the loaded language.
std::string UsageLine(std::string_view synopsis);

// Prints "vaultmere-cli: PROBLEM" and the usage line to standard error. Returns 2, the exit code
// of a usage error.
int UsageError(std::string_view synopsis, const std::string& problem);

// Prints the usage line, a blank line and the tool's text `helpKey` to standard output. Returns
// 0, the exit code of --help.
int PrintHelp(std::string_view synopsis, std::string_view helpKey);

// Prints "vaultmere-cli: MESSAGE" to standard error; nothing for an empty message (a stop
// signal, which the program reports once as it ends).
void PrintError(const std::string& message);

// --quiet: no progress bars and no status lines; errors, warnings and questions still appear.
void SetQuiet(bool quiet);
bool Quiet();

}  // namespace vm::cli
