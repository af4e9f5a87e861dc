// encrypt: the encryption wizard on the command line. The options fill the same model the
// window drives, so every check of the window applies here with the same words.
#include <cstdio>
#include <string>

#include "app/encryption_batch.h"
#include "app/encryption_wizard.h"
#include "app/job_file.h"
#include "app/settings_panel.h"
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
#include "platform/paths.h"
#include "platform/settings_store.h"

namespace vm::cli {
namespace {

int Usage(const std::string& problem) {
  return UsageError(kEncryptSynopsis, problem);
}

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

// The options of one encrypt command, and what they have made so far.
class EncryptCommand {
 public:
  explicit EncryptCommand(const Args& input) : args_(input) {}

  int Run() {
    if (int code = ParseOptions()) return code;
    if (int code = ApplySettings()) return code;
    if (int code = FillWizard()) return code;
    if (int code = CheckSteps()) return code;
    return Encrypt();
  }

 private:
  const std::string* Value(const char* name) const {
    const auto it = parsed_.values.find(name);
    return it == parsed_.values.end() ? nullptr : &it->second;
  }
  bool Flag(const char* name) const { return parsed_.flags.count(name) > 0; }

  int ParseOptions() {
    std::string problem;
    if (!TakePasswordOption(args_, &passwordSource_, &problem)) return Usage(problem);
    if (!ParseArguments(args_,
                        {"--mode", "--output-dir", "--archive", "--method", "--priority",
                         "--shred", "--format", "--sfx-target", "--save-job", "--job"},
                        {"--sfx", "--yes", "--no-verify"}, &parsed_, &problem)) {
      return Usage(problem);
    }
    return 0;
  }

  // Method, priority, shredding and format: the stored settings, then the options.
  int ApplySettings() {
    platform::SettingsStore store;
    platform::AppSettings appSettings(store);
    panel_.Reload(appSettings);
    if (const std::string* method = Value("--method")) {
      static const char* const kMethods[] = {"zlib", "bzip", "ppm", "none"};
      int chosen = -1;
      for (int i = 0; i < 4; ++i) {
        if (*method == kMethods[i]) chosen = i;
      }
      if (chosen < 0) return Usage(Text("MethodValues"));
      panel_.SelectCompression(chosen);
    }
    if (const std::string* priority = Value("--priority")) {
      if (*priority != "0" && *priority != "1" && *priority != "2") {
        return Usage(Text("PriorityValues"));
      }
      panel_.SetPriority(std::stoi(*priority));
    }
    shredLevel_ = panel_.SecurityLevel();
    if (const std::string* shred = Value("--shred")) {
      if (!ParseShredLevel(*shred, &shredLevel_)) {
        return Usage(Text("ShredLevelValues", {"--shred"}));
      }
    }
    if (const std::string* format = Value("--format")) {
      ContainerFormat chosen;
      if (!ParseFormat(*format, &chosen)) return Usage(Text("FormatValues"));
      panel_.SelectFormat(static_cast<int>(chosen));
    }
    if (const std::string* target = Value("--sfx-target")) {
      const std::optional<SfxTarget> chosen = SfxTargetNamed(*target);
      if (!chosen) return Usage(Text("SfxTargetValues"));
      panel_.SelectTarget(*chosen);
    }
    return 0;
  }

  // The rows and choices: a job first, then the options and paths.
  int FillWizard() {
    // No path is given unless the job or an option gives it.
    wizard_.SetOutputFolder("");
    wizard_.SetArchiveFile("");
    if (const std::string* jobPath = Value("--job")) {
      if (!LoadJob(*jobPath, wizard_, Texts(), warnings_)) return 1;
    }
    EncryptionMode mode = wizard_.Mode();
    // --archive names the archive mode and --output-dir the copy mode, unless --mode says which.
    if (const std::string* m = Value("--mode")) {
      if (!ParseMode(*m, &mode)) return Usage(Text("EncryptModeValues"));
    } else if (Value("--archive") && Value("--output-dir")) {
      return Usage(Text("ArchiveOrOutputDir"));
    } else if (Value("--archive")) {
      mode = EncryptionMode::kArchive;
    } else if (Value("--output-dir")) {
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
      if (!fits && Value(option)) return Usage(Text("OptionNotForMode", {option, ModeName(mode)}));
    }
    wizard_.ChooseMode(mode);
    if (const std::string* dir = Value("--output-dir")) wizard_.SetOutputFolder(*dir);
    if (const std::string* file = Value("--archive")) {
      // The archive program's suffix says the system it is for; a target given as well agrees.
      const std::optional<SfxTarget> named = SfxTargetOfProgram(*file);
      if (Value("--sfx-target") && named && *named != panel_.Target()) {
        return Usage(Text("SfxTargetSuffix", {std::string(ProgramSuffix(panel_.Target()))}));
      }
      wizard_.SetArchiveFile(*file);
    }
    if (Value("--sfx-target") && mode != EncryptionMode::kArchive && !Flag("--sfx")) {
      return Usage(Text("SfxTargetNeedsSfx"));
    }
    if (Flag("--sfx")) {
      if (!wizard_.SelfExtractingEnabled()) return Usage(Text("SfxNotWithArchive"));
      wizard_.SetSelfExtracting(true);
    }
    std::string problem;
    if (!CollectRows(parsed_.paths, ListKind::kEncryption, &rows_, &problem)) {
      PrintError(problem);
      return 1;
    }
    return 0;
  }

  // The window's checks of its three steps, in their order and with their messages.
  int CheckSteps() {
    if (const int empty = wizard_.FilesComplaint(); empty != 0 && !parsed_.paths.empty()) {
      return NothingFound(Texts().Str(empty));
    }
    for (const int complaint : {wizard_.FilesComplaint(), wizard_.ChoicesComplaint()}) {
      if (complaint != 0) return Usage(Texts().Str(complaint));
    }
    std::string problem;
    std::optional<SecretBytes> password = ReadPasswordText(passwordSource_, true, &problem);
    if (!password) {
      PrintError(problem);
      return 1;
    }
    // The password was asked for twice where it was typed; the wizard's check sees it so.
    wizard_.SetPassword(password->str());
    wizard_.SetPasswordRepeat(password->str());
    if (const int complaint = wizard_.PasswordComplaint()) return Usage(Texts().Str(complaint));
    return 0;
  }

  int Encrypt() {
    TEncryptionOptions options = wizard_.Options(panel_, platform::ProgramFolder(), "");
    // Paths on the command line are taken relative to the working folder.
    if (!options.OutputDir.empty()) {
      options.OutputDir =
          platform::IncludeTrailingSlash(platform::ExpandFileName(options.OutputDir));
    }
    if (!options.ArchiveFile.empty())
      options.ArchiveFile = platform::ExpandFileName(options.ArchiveFile);
    options.ShredLevel = shredLevel_;
    options.VerifyBeforeShred = panel_.VerifyBeforeShred() && !Flag("--no-verify");
    TBatchState state;
    const bool yes = Flag("--yes");
    TerminalBatchView view(yes, [&state] { CancelEncryption(state); });
    // Encrypting originals replaces every file: asked once, before anything is touched.
    if (options.Mode == EncryptionMode::kOriginals && !yes) {
      const std::optional<bool> answer =
          AskOnTerminal(Text("ReplaceOriginalsQuestion", {std::to_string(options.Files.size())}),
                        Text("YesNoChoices"));
      if (!answer) return Usage(Text("ReplaceOriginalsNeedsYes"));
      if (!*answer) return 1;
    }
    if (const std::string* savePath = Value("--save-job")) {
      SaveJob(*savePath, options.Files, wizard_.Job(), Texts(), warnings_);
    }
    return ExitCodeOf(RunEncryptionBatch(options, view, state, Texts()));
  }

  Args args_;
  PasswordSource passwordSource_;
  ParsedArguments parsed_;
  SettingsPanel panel_;
  TSecurityLevel shredLevel_ = slNormal;
  FileList rows_;
  EncryptionWizard wizard_{rows_, ""};
  TerminalWarnings warnings_;
};

}  // namespace

int RunEncrypt(const Args& input) {
  if (WantsHelp(input)) return PrintHelp(kEncryptSynopsis, "EncryptHelp");
  return EncryptCommand(input).Run();
}

}  // namespace vm::cli
