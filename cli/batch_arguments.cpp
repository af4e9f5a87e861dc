#include "cli/batch_arguments.h"

#include "app/wizard_view.h"
#include "cli/cli_language.h"
#include "cli/usage.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"

namespace vm::cli {

bool ParseArguments(const Args& args, const std::set<std::string>& withValue,
                    const std::set<std::string>& flags, ParsedArguments* parsed,
                    std::string* error) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed->paths.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (withValue.count(arg)) {
      if (i + 1 >= args.size()) {
        *error = Text("OptionNeedsValue", {arg});
        return false;
      }
      parsed->values[arg] = args[++i];
    } else if (flags.count(arg)) {
      parsed->flags.insert(arg);
    } else {
      *error = Text("UnknownOption", {arg});
      return false;
    }
  }
  return true;
}

bool CollectRows(const std::vector<std::string>& paths, ListKind kind, FileList* rows,
                 std::string* error) {
  FileLists lists;
  WizardView quiet;
  for (const std::string& given : paths) {
    const std::string path = platform::LongPathForm(platform::ExpandFileName(given));
    if (platform::IsFolder(path)) {
      ScanFolderTree(path, kind, lists, quiet);
    } else if (platform::IsRegularFile(path)) {
      TFileEntry entry = FileEntryFromPath(path);
      if (kind == ListKind::kEncryption && HasVmaExtension(entry.Name)) {
        PrintError(Text("AlreadyEncryptedPassedOver", {path}));
        continue;
      }
      lists[kind].Add(std::move(entry));
    } else {
      // Opening it gives the cause: missing, out of reach, or neither file nor folder.
      const platform::File file = platform::File::OpenRead(path);
      *error = Text("PathUnusable", {given, file ? "" : platform::LastErrorMessage()});
      return false;
    }
  }
  lists[kind].SortAndRemoveDuplicates(lists.ColumnToSort);
  for (const TFileEntry& entry : lists[kind].Rows()) rows->Add(entry);
  return true;
}

int NothingFound(const std::string& complaint) {
  PrintError(TerminalText(complaint));
  return 1;
}

int ExitCodeOf(const TBatchResult& result) {
  // Done counts ZIP entries in the archive mode, which are never fewer than the rows.
  const bool everyRowDone = result.Done >= result.Rows;
  return result.Stopped || result.Cancelled || result.Failed > 0 || !everyRowDone ? 1 : 0;
}

}  // namespace vm::cli
