// What the encrypt and decrypt subcommands share: their options, the paths they turn into
// rows, and the exit code of a run.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/batch_state.h"
#include "app/file_list.h"
#include "cli/commands.h"

namespace vm::cli {

// The options of one subcommand: those in `withValue` take the next argument, those in `flags`
// stand alone. Everything else is a path; "--" ends the options.
struct ParsedArguments {
  std::map<std::string, std::string> values;
  std::set<std::string> flags;
  std::vector<std::string> paths;
};

// False with the reason in `*error` for an unknown option or one without its value.
bool ParseArguments(const Args& args, const std::set<std::string>& withValue,
                    const std::set<std::string>& flags, ParsedArguments* parsed,
                    std::string* error);

// Turns the paths into rows of the list `kind`: a folder is scanned with its subfolders as the
// folder scan of the wizards does; a file becomes a row as named (the encryption list passes
// over ".vma" files, telling so on standard error). The rows are sorted and freed of
// duplicates. False with the path and its cause in `*error` when a path names nothing that can
// be read; that is an error of the run (exit status 1), not of its usage.
bool CollectRows(const std::vector<std::string>& paths, ListKind kind, FileList* rows,
                 std::string* error);

// Paths were given, but none of them holds a file to work on: that is no usage error. Prints
// `complaint` and returns 1.
int NothingFound(const std::string& complaint);

// 0 when every row succeeded; 1 when a row failed or was passed over, or the run was stopped.
int ExitCodeOf(const TBatchResult& result);

}  // namespace vm::cli
