// vaultmere-cli: the command-line front end over the engine's operations.
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "app/program_version.h"
#include "cli/cli_language.h"
#include "cli/commands.h"
#include "cli/global_options.h"
#include "cli/threads_option.h"
#include "cli/usage.h"
#include "platform/core_dumps.h"
#include "platform/program_arguments.h"
#include "platform/secret_memory.h"
#include "platform/terminal.h"
#include "platform/termination_signals.h"
#include "shredder/leftovers.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const vm::cli::Args&);
  const char* synopsis;
};

const Command kCommands[] = {
    {"encode", vm::cli::RunEncode, vm::cli::kEncodeSynopsis},
    {"decode", vm::cli::RunDecode, vm::cli::kDecodeSynopsis},
    {"probe", vm::cli::RunProbe, vm::cli::kProbeSynopsis},
    {"shred", vm::cli::RunShred, vm::cli::kShredSynopsis},
    {"encrypt", vm::cli::RunEncrypt, vm::cli::kEncryptSynopsis},
    {"decrypt", vm::cli::RunDecrypt, vm::cli::kDecryptSynopsis},
};

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "%s\n\n%s\n", vm::cli::Text("Usage").c_str(),
               vm::cli::Text("Commands").c_str());
  for (const Command& c : kCommands) {
    std::fprintf(out, "%s\n", vm::cli::IndentSynopsis(c.synopsis, "  ").c_str());
  }
  std::fprintf(out, "\n%s\n%s\n%s\n%s\n", vm::cli::Text("PasswordOptions").c_str(),
               vm::cli::Text("LanguageOption").c_str(), vm::cli::Text("ThreadsOption").c_str(),
               vm::cli::Text("QuietOption").c_str());
}

// Runs the command; a stop signal caught meanwhile ends the program with the status a shell
// gives a program ended by it, once the command has removed what it had not finished.
int RunCommand(const Command& command, const vm::cli::Args& args) {
  const int status = command.run(args);
  if (const int signal = vm::platform::CaughtTerminationSignal()) {
    const char* name = vm::platform::TerminationSignalName(signal);
    vm::cli::PrintError(vm::cli::Text("StoppedBySignal", {name}));
    return 128 + signal;
  }
  return status;
}

// The command named `name`, or nullptr.
const Command* FindCommand(const std::string& name) {
  for (const Command& c : kCommands) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

int UnknownCommand(const std::string& name) {
  std::fprintf(stderr, "%s\n", vm::cli::Text("UnknownCommand", {name}).c_str());
  PrintUsage(stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  vm::platform::TurnOffCoreDumps();
  vm::platform::GuardSecretMemory();
  vm::platform::UseUtf8Terminal();
  vm::platform::CatchTerminationSignals();
  vm::RemoveLeftoversOfEndedRuns();
  vm::cli::Args args = vm::platform::ProgramArguments(argc, argv);
  vm::cli::GlobalOptions global;
  std::string missingValue;
  bool optionsOk = vm::cli::TakeLeadingGlobalOptions(args, &global, &missingValue);
  const Command* command = optionsOk && !args.empty() ? FindCommand(args[0]) : nullptr;
  const bool help = optionsOk && !args.empty() && args[0] == "help";
  vm::cli::Args commandArgs;
  if (command || help) {
    commandArgs.assign(args.begin() + 1, args.end());
    std::set<std::string> withValue;
    if (command) {
      withValue = vm::cli::OptionsWithValue(command->synopsis);
      withValue.insert("--password-file");
    }
    optionsOk = vm::cli::TakeCommandGlobalOptions(commandArgs, withValue, &global, &missingValue);
  }
  // The language comes first: every later message is in it.
  if (!vm::cli::LoadCliLanguage(global.language)) return 1;
  if (const auto problem = vm::cli::MissingLanguageProblem(global.language)) {
    vm::cli::PrintError(*problem);
    return 2;
  }
  if (!optionsOk) {
    const char* key = missingValue == "--lang" ? "LanguageNeedsCode" : "ThreadsNeedsNumber";
    std::fprintf(stderr, "%s\n", vm::cli::Text(key).c_str());
    return 2;
  }
  if (!vm::cli::SetThreadsFromOption(global.threads)) {
    std::fprintf(stderr, "%s\n", vm::cli::Text("ThreadsNeedsNumber").c_str());
    return 2;
  }
  vm::cli::SetQuiet(global.quiet);
  if (command) return RunCommand(*command, commandArgs);
  if (args.empty()) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string name = args[0];
  if (name == "--version") {
    std::printf("vaultmere-cli %s\n", vm::VersionText(vm::CurrentProgramVersion()).c_str());
    return 0;
  }
  if (help && !commandArgs.empty()) {
    // "help COMMAND" is "COMMAND --help".
    const Command* asked = FindCommand(commandArgs[0]);
    return asked ? asked->run({"--help"}) : UnknownCommand(commandArgs[0]);
  }
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  return UnknownCommand(name);
}
