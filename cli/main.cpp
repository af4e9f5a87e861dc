// vaultmere-cli: the command-line front end over the engine's operations.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cli/cli_language.h"
#include "cli/commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const vm::cli::Args&);
  const char* synopsis;
};

const Command kCommands[] = {
    {"encode", vm::cli::RunEncode, "encode [--level N] PASSWORD-OPTION SOURCE DEST"},
    {"decode", vm::cli::RunDecode, "decode PASSWORD-OPTION SOURCE DEST"},
    {"probe", vm::cli::RunProbe, "probe FILE"},
    {"shred", vm::cli::RunShred, "shred [--level lowest|lower|normal|higher|highest] FILE..."},
    {"encrypt", vm::cli::RunEncrypt,
     "encrypt [--mode originals|copies|archive] [--output-dir DIR] [--archive FILE] [--sfx]\n"
     "          [--method zlib|bzip|ppm|none] [--priority 0|1|2] [--shred normal|dod|gutmann]\n"
     "          [--save-job FILE] [--job FILE] [--yes] PASSWORD-OPTION PATH..."},
    {"decrypt", vm::cli::RunDecrypt,
     "decrypt [--mode originals|copies] [--output-dir DIR] [--open] [--delete-after-access]\n"
     "          [--yes] PASSWORD-OPTION PATH..."},
};

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "%s\n\n%s\n", vm::cli::Text("Usage").c_str(),
               vm::cli::Text("Commands").c_str());
  for (const Command& c : kCommands) std::fprintf(out, "  %s\n", c.synopsis);
  std::fprintf(out, "\n%s\n%s\n", vm::cli::Text("PasswordOptions").c_str(),
               vm::cli::Text("LanguageOption").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  vm::cli::Args args(argv + 1, argv + argc);
  std::optional<std::string> language;
  const bool languageOptionOk = vm::cli::TakeLanguageOption(args, &language);
  if (!vm::cli::LoadCliLanguage(language)) return 1;
  if (!languageOptionOk) {
    std::fprintf(stderr, "%s\n", vm::cli::Text("LanguageNeedsCode").c_str());
    return 2;
  }
  if (args.empty()) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string name = args[0];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  for (const Command& c : kCommands) {
    if (name == c.name) return c.run(vm::cli::Args(args.begin() + 1, args.end()));
  }
  std::fprintf(stderr, "%s\n", vm::cli::Text("UnknownCommand", {name}).c_str());
  PrintUsage(stderr);
  return 2;
}
