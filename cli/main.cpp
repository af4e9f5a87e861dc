// vaultmere-cli: the command-line front end over the engine's operations.
#include <cstdio>
#include <cstring>
#include <string>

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
};

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: vaultmere-cli COMMAND [OPTIONS] ARGS...\n\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(out, "  %s\n", c.synopsis);
  std::fprintf(out,
               "\nPASSWORD-OPTION is one of --password-file FILE, --password-stdin, "
               "--no-password;\nwithout one, the password is asked on the terminal.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  for (const Command& c : kCommands) {
    if (name == c.name) return c.run(vm::cli::Args(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "vaultmere-cli: unknown command \"%s\"\n", name.c_str());
  PrintUsage(stderr);
  return 2;
}
