// decrypt: the decryption batch of the wizard on the command line.
#include <string>

#include "app/decryption_batch.h"
#include "app/decryption_wizard.h"
#include "app/settings_panel.h"
#include "cli/batch_arguments.h"
#include "cli/batch_terminal_view.h"
#include "cli/cli_language.h"
#include "cli/commands.h"
#include "cli/password_option.h"
#include "cli/usage.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

namespace vm::cli {
namespace {

int Usage(const std::string& problem) {
  return UsageError(kDecryptSynopsis, problem);
}

}  // namespace

int RunDecrypt(const Args& input) {
  if (WantsHelp(input)) return PrintHelp(kDecryptSynopsis, "DecryptHelp");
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
      return Usage(Text("DecryptModeValues"));
  }
  const bool open = parsed.flags.count("--open") > 0;
  const bool deleteAfter = parsed.flags.count("--delete-after-access") > 0;
  if (deleteAfter && (inPlace || !open)) {
    return Usage(Text("DeleteAfterAccessNeeds"));
  }
  // The options fill the window's model, whose checks then apply with the window's words.
  FileList rows;
  DecryptionWizard wizard(rows, "");
  wizard.SetModeBox(inPlace ? DecryptionMode::kOriginals : DecryptionMode::kCopies, true);
  const auto dir = parsed.values.find("--output-dir");
  if (dir != parsed.values.end()) wizard.SetOutputFolder(dir->second);
  wizard.SetOpenAfter(open);
  wizard.SetDeleteAfterAccess(deleteAfter);
  if (!CollectRows(parsed.paths, ListKind::kDecryption, &rows, &problem)) {
    PrintError(problem);
    return 1;
  }
  if (const int empty = wizard.FilesComplaint(); empty != 0 && !parsed.paths.empty()) {
    return NothingFound(Texts().Str(empty));
  }
  for (const int complaint : {wizard.FilesComplaint(), wizard.ChoicesComplaint()}) {
    if (complaint != 0) return Usage(Texts().Str(complaint));
  }

  std::optional<SecretBytes> password = ReadPasswordText(passwordSource, false, &problem);
  if (!password) {
    PrintError(problem);
    return 1;
  }
  wizard.SetPassword(password->str());
  if (const int complaint = wizard.PasswordComplaint()) return Usage(Texts().Str(complaint));

  platform::SettingsStore store;
  platform::AppSettings appSettings(store);
  SettingsPanel panel;
  panel.Reload(appSettings);

  TDecryptionOptions options = wizard.Options(panel);
  // Paths on the command line are taken relative to the working folder.
  if (!options.OutputDir.empty()) {
    options.OutputDir = platform::IncludeTrailingSlash(platform::ExpandFileName(options.OutputDir));
  }

  TBatchState state;
  TerminalBatchView view(parsed.flags.count("--yes") > 0, [&state] { CancelDecryption(state); });
  return ExitCodeOf(RunDecryptionBatch(options, view, state, Texts()));
}

}  // namespace vm::cli
