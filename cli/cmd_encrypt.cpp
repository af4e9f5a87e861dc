// encrypt: the encryption batch of the wizard on the command line.
#include <cstdio>
#include <string>

#include "app/encryption_batch.h"
#include "app/job_file.h"
#include "app/settings_panel.h"
#include "app/wizard_view.h"
#include "base/exception.h"
#include "cli/batch_arguments.h"
#include "cli/batch_terminal_view.h"
#include "cli/cli_language.h"
#include "cli/commands.h"
#include "cli/format_option.h"
#include "cli/password_option.h"
#include "cli/shred_levels.h"
#include "cli/terminal_question.h"
#include "cli/usage.h"
#include "payload/payload_names.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

namespace vm::cli {
namespace {

int Usage(const std::string& problem) {
  return UsageError(kEncryptSynopsis, problem);
}

// Takes the choices of a loaded job, and passes its warnings on to standard error.
class JobView : public WizardView {
 public:
  void Warn(const std::string& text, bool) override {
    std::fprintf(stderr, "%s\n", TerminalText(text).c_str());
  }
  void ChooseEncryptionMode(EncryptionMode mode) override { settings.mode = mode; }
  void SetOutputFolder(const std::string& folder) override { settings.outputDir = folder; }
  void SetArchiveFile(const std::string& path) override { settings.archive = path; }
  void SetSelfExtracting(bool checked) override { settings.sfx = checked; }

  struct {
    EncryptionMode mode = EncryptionMode::kOriginals;
    std::string outputDir;
    std::string archive;
    bool sfx = false;
  } settings;
};

bool ParseMode(const std::string& text, EncryptionMode* mode) {
  if (text == "originals")
    *mode = EncryptionMode::kOriginals;
  else if (text == "copies")
    *mode = EncryptionMode::kCopies;
  else if (text == "archive")
    *mode = EncryptionMode::kArchive;
  else
    return false;
  return true;
}

const char* ModeName(EncryptionMode mode) {
  switch (mode) {
    case EncryptionMode::kCopies:
      return "copies";
    case EncryptionMode::kArchive:
      return "archive";
    default:
      return "originals";
  }
}

}  // namespace

int RunEncrypt(const Args& input) {
  if (WantsHelp(input)) return PrintHelp(kEncryptSynopsis, "EncryptHelp");
  Args args = input;
  PasswordSource passwordSource;
  std::string problem;
  if (!TakePasswordOption(args, &passwordSource, &problem)) return Usage(problem);
  ParsedArguments parsed;
  if (!ParseArguments(args,
                      {"--mode", "--output-dir", "--archive", "--method", "--priority", "--shred",
                       "--format", "--save-job", "--job"},
                      {"--sfx", "--yes", "--no-verify", "--quiet"}, &parsed, &problem)) {
    return Usage(problem);
  }
  SetQuiet(parsed.flags.count("--quiet") > 0);
  const auto value = [&parsed](const char* name) -> const std::string* {
    const auto it = parsed.values.find(name);
    return it == parsed.values.end() ? nullptr : &it->second;
  };

  // Method, priority and shredding: the settings, then the options.
  platform::SettingsStore store;
  platform::AppSettings appSettings(store);
  SettingsPanel panel;
  panel.Reload(appSettings);
  if (const std::string* method = value("--method")) {
    static const char* const kMethods[] = {"zlib", "bzip", "ppm", "none"};
    int chosen = -1;
    for (int i = 0; i < 4; ++i) {
      if (*method == kMethods[i]) chosen = i;
    }
    if (chosen < 0) return Usage(Text("MethodValues"));
    panel.SelectCompression(chosen);
  }
  if (const std::string* priority = value("--priority")) {
    if (*priority != "0" && *priority != "1" && *priority != "2") {
      return Usage(Text("PriorityValues"));
    }
    panel.SetPriority(std::stoi(*priority));
  }
  TSecurityLevel shredLevel = panel.SecurityLevel();
  if (const std::string* shred = value("--shred")) {
    if (!ParseShredLevel(*shred, &shredLevel)) return Usage(Text("ShredLevelValues", {"--shred"}));
  }

  if (const std::string* format = value("--format")) {
    ContainerFormat chosen;
    if (!ParseFormat(*format, &chosen)) return Usage(Text("FormatValues"));
    panel.SelectFormat(static_cast<int>(chosen));
  }

  // The rows and choices: a job first, then the options and paths.
  FileList rows;
  JobView job;
  if (const std::string* jobPath = value("--job")) {
    if (!LoadJob(*jobPath, rows, Texts(), job)) return 1;
  }
  EncryptionMode mode = job.settings.mode;
  std::string outputDir = job.settings.outputDir;
  std::string archive = job.settings.archive;
  bool sfx = job.settings.sfx;
  // --archive names the archive mode and --output-dir the copy mode, unless --mode says which.
  if (const std::string* m = value("--mode")) {
    if (!ParseMode(*m, &mode)) return Usage(Text("EncryptModeValues"));
  } else if (value("--archive") && value("--output-dir")) {
    return Usage(Text("ArchiveOrOutputDir"));
  } else if (value("--archive")) {
    mode = EncryptionMode::kArchive;
  } else if (value("--output-dir")) {
    mode = EncryptionMode::kCopies;
  }
  // An option of another mode would be ignored without a word: it is a mistake to point out.
  const struct {
    const char* option;
    bool fits;
  } kModeOptions[] = {{"--archive", mode == EncryptionMode::kArchive},
                      {"--output-dir", mode == EncryptionMode::kCopies},
                      {"--shred", mode == EncryptionMode::kOriginals}};
  for (const auto& [option, fits] : kModeOptions) {
    if (!fits && value(option)) return Usage(Text("OptionNotForMode", {option, ModeName(mode)}));
  }
  if (const std::string* dir = value("--output-dir")) outputDir = *dir;
  if (const std::string* file = value("--archive")) archive = *file;
  if (parsed.flags.count("--sfx")) {
    if (mode == EncryptionMode::kArchive) return Usage(Text("SfxNotWithArchive"));
    sfx = true;
  }
  if (!CollectRows(parsed.paths, ListKind::kEncryption, &rows, &problem)) return Usage(problem);
  if (rows.Empty()) return Usage(Text("NoFilesToEncrypt"));
  if (mode == EncryptionMode::kCopies && outputDir.empty()) {
    return Usage(Text("CopiesNeedOutputDir"));
  }
  if (mode == EncryptionMode::kArchive) {
    if (archive.size() < 4 || archive.substr(archive.size() - 4) != kProgramSuffix) {
      return Usage(Text("ArchiveNeedsProgramName", {std::string(kProgramSuffix)}));
    }
  }

  std::optional<SecretBytes> password = ReadPasswordText(passwordSource, true, &problem);
  if (!password) {
    PrintError(problem);
    return 1;
  }
  if (password->empty()) return Usage(Text("EncryptingNeedsPassword"));

  TEncryptionOptions options;
  options.Files = rows.Rows();
  options.EncryptOriginals = mode == EncryptionMode::kOriginals;
  options.CreateCopies = mode == EncryptionMode::kCopies;
  options.CreateArchive = mode == EncryptionMode::kArchive;
  options.OutputDir = outputDir.empty()
                          ? std::string()
                          : platform::IncludeTrailingSlash(platform::ExpandFileName(outputDir));
  options.ArchiveFile = archive.empty() ? std::string() : platform::ExpandFileName(archive);
  options.Password = std::move(*password);
  options.SelfExtracting = sfx && mode != EncryptionMode::kArchive;
  options.Compression = panel.Compression();
  options.Priority = panel.Priority();
  options.ShredLevel = shredLevel;
  options.Container.format = panel.Format();
  options.VerifyBeforeShred = panel.VerifyBeforeShred() && parsed.flags.count("--no-verify") == 0;
  options.ProgramFolder = platform::ProgramFolder();
  try {
    options.TempPath = platform::VmrTempPath();
  } catch (const Exception& e) {
    // Only the archive mode needs the temporary folder.
    if (options.CreateArchive) {
      PrintError(e.what());
      return 1;
    }
  }

  TBatchState state;
  const bool yes = parsed.flags.count("--yes") > 0;
  TerminalBatchView view(yes, [&state] { CancelEncryption(state); });
  // Encrypting originals replaces every file: asked once, before anything is touched.
  if (options.EncryptOriginals && !yes) {
    const std::optional<bool> answer =
        AskOnTerminal(Text("ReplaceOriginalsQuestion", {std::to_string(options.Files.size())}),
                      Text("YesNoChoices"));
    if (!answer) return Usage(Text("ReplaceOriginalsNeedsYes"));
    if (!*answer) return 1;
  }
  if (const std::string* savePath = value("--save-job")) {
    JobSettings settings;
    settings.EncryptOriginals = options.EncryptOriginals;
    settings.CreateCopies = options.CreateCopies;
    settings.OutputDir = outputDir;
    settings.CreateArchive = options.CreateArchive;
    settings.ArchiveFile = archive;
    settings.SelfExtracting = sfx;
    SaveJob(*savePath, options.Files, settings, Texts(), job);
  }
  return ExitCodeOf(RunEncryptionBatch(options, view, state, Texts()));
}

}  // namespace vm::cli
