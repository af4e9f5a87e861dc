#include "cli/usage.h"

#include <cstdio>

#include "cli/cli_language.h"

namespace vm::cli {

std::string IndentSynopsis(std::string_view synopsis, std::string_view indent) {
  std::string result(indent);
  for (const char c : synopsis) {
    result += c;
    if (c == '\n') result += indent;
  }
  return result;
}

std::string UsageLine(std::string_view synopsis) {
  return Text("CommandUsage", {std::string(synopsis)});
}

int UsageError(std::string_view synopsis, const std::string& problem) {
  PrintError(problem);
  std::fprintf(stderr, "%s\n", UsageLine(synopsis).c_str());
  return 2;
}

int PrintHelp(std::string_view synopsis, std::string_view helpKey) {
  std::printf("%s\n\n%s\n", UsageLine(synopsis).c_str(), Text(helpKey).c_str());
  return 0;
}

namespace {
bool g_quiet = false;
}  // namespace

void SetQuiet(bool quiet) {
  g_quiet = quiet;
}

bool Quiet() {
  return g_quiet;
}

void PrintError(const std::string& message) {
  if (message.empty()) return;
  std::fprintf(stderr, "vaultmere-cli: %s\n", message.c_str());
}

}  // namespace vm::cli
