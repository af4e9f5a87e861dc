// The subcommands of vaultmere-cli. Each takes the arguments after its own name and returns
// the process exit code: 0 success, 1 failure, 2 usage error.
#pragma once

#include <string>
#include <vector>

namespace vm::cli {

using Args = std::vector<std::string>;

// True when --help or -h stands among the options (before a "--").
inline bool WantsHelp(const Args& args) {
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

int RunEncode(const Args& args);
int RunDecode(const Args& args);
int RunProbe(const Args& args);
int RunShred(const Args& args);
int RunEncrypt(const Args& args);
int RunDecrypt(const Args& args);

}  // namespace vm::cli
