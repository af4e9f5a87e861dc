// decrypt: the decryption batch of the wizard on the command line.
#include <cstdio>
#include <string>

#include "app/decryption_batch.h"
#include "app/settings_panel.h"
#include "cli/batch_arguments.h"
#include "cli/batch_terminal_view.h"
#include "cli/cli_language.h"
#include "cli/commands.h"
#include "cli/password_option.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

namespace vm::cli {
namespace {

constexpr char kSynopsis[] =
    "decrypt [--mode originals|copies] [--output-dir DIR] [--open] [--delete-after-access]\n"
    "        [--yes] PASSWORD-OPTION PATH...";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "vaultmere-cli: %s\nusage: vaultmere-cli %s\n", problem.c_str(), kSynopsis);
  return 2;
}

void PrintHelp() {
  std::printf(
      "usage: vaultmere-cli %s\n\n"
      "Decrypts every container named (folders: every .vma file in them and their subfolders):\n"
      "  originals  NAME.vma becomes NAME beside it, and the container is deleted\n"
      "  copies     NAME.vma becomes DIR/NAME, the container stays\n"
      "--open opens each decrypted file with its default application; with\n"
      "--delete-after-access (copies only) the copy is shredded once that application has\n"
      "let go of it. Shredding follows the settings.\n"
      "Confirmations are asked on the terminal; --yes answers OK to all of them; without a\n"
      "terminal they count as Cancel. Ctrl-C cancels the run.\n"
      "Exit status: 0 no row failed, 1 a row failed or the run was stopped, 2 usage error.\n",
      kSynopsis);
}

}  // namespace

int RunDecrypt(const Args& input) {
  if (WantsHelp(input)) {
    PrintHelp();
    return 0;
  }
  Args args = input;
  PasswordSource passwordSource;
  std::string problem;
  if (!TakePasswordOption(args, &passwordSource, &problem)) return Usage(problem);
  ParsedArguments parsed;
  if (!ParseArguments(args, {"--mode", "--output-dir"},
                      {"--open", "--delete-after-access", "--yes"}, &parsed, &problem)) {
    return Usage(problem);
  }
  bool inPlace = true;
  if (const auto it = parsed.values.find("--mode"); it != parsed.values.end()) {
    if (it->second == "copies")
      inPlace = false;
    else if (it->second != "originals")
      return Usage("--mode takes originals or copies");
  }
  const auto dir = parsed.values.find("--output-dir");
  const std::string outputDir = dir == parsed.values.end() ? std::string() : dir->second;
  if (!inPlace && outputDir.empty()) return Usage("--mode copies needs --output-dir");
  const bool open = parsed.flags.count("--open") > 0;
  const bool deleteAfter = parsed.flags.count("--delete-after-access") > 0;
  if (deleteAfter && (inPlace || !open)) {
    return Usage("--delete-after-access goes only with --mode copies and --open");
  }
  FileList rows;
  if (!CollectRows(parsed.paths, ListKind::kDecryption, &rows, &problem)) return Usage(problem);
  if (rows.Empty()) return Usage("no files to decrypt");

  std::optional<SecretBytes> password = ReadPasswordText(passwordSource, false, &problem);
  if (!password) {
    std::fprintf(stderr, "vaultmere-cli: %s\n", problem.c_str());
    return 1;
  }
  if (password->empty()) return Usage("decrypting needs a password");

  platform::SettingsStore store;
  platform::AppSettings appSettings(store);
  SettingsPanel panel;
  panel.Reload(appSettings);

  TDecryptionOptions options;
  options.Files = rows.Rows();
  options.DecryptOriginals = inPlace;
  options.OutputDir = outputDir.empty()
                          ? std::string()
                          : platform::IncludeTrailingSlash(platform::ExpandFileName(outputDir));
  options.Password = std::move(*password);
  options.OpenAfter = open;
  options.DeleteAfterAccess = deleteAfter;
  options.ShredLevel = panel.SecurityLevel();

  TBatchState state;
  TerminalBatchView view(parsed.flags.count("--yes") > 0, [&state] { CancelDecryption(state); });
  return ExitCodeOf(RunDecryptionBatch(options, view, state, Texts()));
}

}  // namespace vm::cli
