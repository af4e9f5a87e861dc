// shred: overwrite files, then rename and delete them.
#include <cstdio>
#include <string>

#include "base/exception.h"
#include "cli/commands.h"
#include "cli/progress_bar.h"
#include "platform/os_error.h"
#include "platform/shred_io.h"
#include "shredder/file_shredder.h"

namespace vm::cli {
namespace {

constexpr char kShredSynopsis[] = "shred [--level lowest|lower|normal|higher|highest] FILE...";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "vaultmere-cli: %s\nusage: vaultmere-cli %s\n", problem.c_str(),
               kShredSynopsis);
  return 2;
}

void PrintHelp() {
  std::printf(
      "usage: vaultmere-cli %s\n\n"
      "Overwrites each FILE, cuts it to zero length, renames it nine times and deletes it.\n"
      "Levels: lowest (1 random pass), lower (3 passes), normal (7 passes, the default),\n"
      "higher (7 passes with random bytes), highest (35 passes). Symbolic links are refused.\n"
      "On SSDs and on journaling or copy-on-write file systems old copies of the data can\n"
      "survive any overwriting.\n",
      kShredSynopsis);
}

bool ParseLevel(const std::string& name, TSecurityLevel* level) {
  static const struct {
    const char* name;
    TSecurityLevel level;
  } kLevels[] = {{"lowest", slLowest},
                 {"lower", slLower},
                 {"normal", slNormal},
                 {"higher", slHigher},
                 {"highest", slHighest}};
  for (const auto& l : kLevels) {
    if (name == l.name) {
      *level = l.level;
      return true;
    }
  }
  return false;
}

void Report(const std::string& file, const std::string& problem) {
  std::fprintf(stderr, "vaultmere-cli: cannot shred \"%s\": %s\n", file.c_str(), problem.c_str());
}

// Shreds one file; prints why when it fails.
bool ShredOne(TSecurityLevel level, const std::string& file) {
  ProgressBar bar(file);
  TFileShredder shredder;
  shredder.SetSecurityLevel(level);
  if (bar.enabled()) {
    shredder.SetOnProgress([&bar](TFileShredder*, int progress, int currentLoop, int maxLoop) {
      bar.Update(progress / 10.0, "pass " + std::to_string(currentLoop) + " of " +
                                      std::to_string(maxLoop) + "  " + std::to_string(progress) +
                                      "/1000");
    });
  }
  try {
    if (!platform::LookUpEntry(file)) {
      Report(file, "no such file");
      return false;
    }
    const bool deleted = shredder.DeleteFile(file);
    bar.Finish();
    if (!deleted) Report(file, "it was overwritten but could not be deleted");
    return deleted;
  } catch (const platform::OsError& e) {
    bar.Finish();
    std::string problem = e.what();
    // Failures after the file was opened still remove it: say so, so that nobody takes it for
    // an untouched file or for a fully overwritten one.
    try {
      if (!platform::LookUpEntry(file)) {
        problem += " (the file was deleted, but it may not have been overwritten completely)";
      }
    } catch (const Exception&) {
    }
    Report(file, problem);
  } catch (const Exception& e) {
    bar.Finish();
    Report(file, e.what());
  }
  return false;
}

}  // namespace

int RunShred(const Args& args) {
  TSecurityLevel level = slNormal;
  Args files;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      files.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      PrintHelp();
      return 0;
    } else if (a == "--level") {
      if (i + 1 == args.size() || !ParseLevel(args[i + 1], &level)) {
        return Usage("--level needs one of lowest, lower, normal, higher, highest");
      }
      ++i;
    } else {
      return Usage("unknown option " + a);
    }
  }
  if (files.empty()) return Usage("expected at least one FILE");

  bool allShredded = true;
  for (const std::string& file : files) {
    if (!ShredOne(level, file)) allShredded = false;
  }
  return allShredded ? 0 : 1;
}

}  // namespace vm::cli
