// shred: overwrite files, then rename and delete them.
#include <string>

#include "base/exception.h"
#include "cli/cli_language.h"
#include "cli/commands.h"
#include "cli/progress_bar.h"
#include "cli/shred_levels.h"
#include "cli/usage.h"
#include "platform/os_error.h"
#include "platform/shred_io.h"
#include "platform/termination_signals.h"
#include "shredder/file_shredder.h"

namespace vm::cli {
namespace {

int Usage(const std::string& problem) {
  return UsageError(kShredSynopsis, problem);
}

void Report(const std::string& file, const std::string& problem) {
  PrintError(Text("CannotShred", {file, problem}));
}

// Shreds one file; prints why when it fails.
bool ShredOne(TSecurityLevel level, bool force, const std::string& file) {
  ProgressBar bar(file);
  TFileShredder shredder;
  shredder.SetSecurityLevel(level);
  shredder.SetOverwriteOtherLinks(force);
  if (bar.enabled()) {
    shredder.SetOnProgress([&bar](TFileShredder*, int progress, int currentLoop, int maxLoop) {
      bar.Update(progress / 10.0,
                 Text("ShredPass", {std::to_string(currentLoop), std::to_string(maxLoop)}) + "  " +
                     std::to_string(progress) + "/1000");
    });
  }
  try {
    if (!platform::LookUpEntry(file)) {
      Report(file, Text("ShredNoSuchFile"));
      return false;
    }
    const bool deleted = shredder.DeleteFile(file);
    bar.Finish();
    if (!deleted) Report(file, Text("ShredNotDeleted"));
    return deleted;
  } catch (const platform::FileHasOtherLinks& e) {
    bar.Finish();
    Report(file, Text("ShredHasOtherLinks", {e.what()}));
  } catch (const TShredIncomplete& e) {
    bar.Finish();
    Report(file, Text("ShredKeptAside", {e.what(), e.KeptAs()}));
  } catch (const Exception& e) {
    bar.Finish();
    Report(file, e.what());
  }
  return false;
}

}  // namespace

int RunShred(const Args& args) {
  TSecurityLevel level = slNormal;
  bool force = false;
  Args files;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      files.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      return PrintHelp(kShredSynopsis, "ShredHelp");
    } else if (a == "--force") {
      force = true;
    } else if (a == "--level") {
      if (i + 1 == args.size() || !ParseShredLevel(args[i + 1], &level)) {
        return Usage(Text("ShredLevelValues", {"--level"}));
      }
      ++i;
    } else {
      return Usage(Text("UnknownOption", {a}));
    }
  }
  if (files.empty()) return Usage(Text("ExpectedFiles"));

  bool allShredded = true;
  for (const std::string& file : files) {
    // A stop request ends the run between files: the one in hand is shredded to its end.
    if (platform::CaughtTerminationSignal()) break;
    if (!ShredOne(level, force, file)) allShredded = false;
  }
  return allShredded ? 0 : 1;
}

}  // namespace vm::cli
