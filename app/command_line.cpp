#include "app/command_line.h"

#include "app/job_file.h"
#include "app/language.h"
#include "app/messages.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"

namespace vm {
namespace {

// Through the platform layer: the C++ file-system library would read these UTF-8 names in the
// ANSI code page on Windows.
bool IsFolder(const std::string& path) {
  return platform::IsFolder(path);
}

bool IsRegularFile(const std::string& path) {
  return platform::IsRegularFile(path);
}

// Anything at all under that name: a file of any kind, or a symbolic link, dangling or not.
bool NamesSomething(const std::string& path) {
  return platform::FileExists(path) || platform::IsSymlink(path);
}

// Parses into the lists and sorts them, with the instruction lines saying so meanwhile.
void FillLists(const std::vector<std::string>& args, std::optional<ListKind> target,
               FileLists& lists, const Language& language, WizardView& view) {
  view.SetFormEnabled(false);
  if (target) {
    view.SetInstruction(*target, language.Str(*target == ListKind::kEncryption ? 76 : 78));
  } else {
    view.SetInstruction(ListKind::kEncryption, language.Str(msg::kReadingEncryptionFiles));
    view.SetInstruction(ListKind::kDecryption, language.Str(msg::kReadingDecryptionFiles));
  }
  view.Pump();
  CollectParameters(args, target, lists, view);
  for (ListKind kind : {ListKind::kEncryption, ListKind::kDecryption}) {
    if (target && kind != *target) continue;
    lists[kind].SortAndRemoveDuplicates(lists.ColumnToSort);
    view.SetInstruction(kind, language.Str(msg::kClickNext));
  }
  view.Pump();
  view.SetFormEnabled(true);
}

}  // namespace

CommandLineSwitch SwitchOfArgument(std::string_view argument) {
  if (argument == "/encrypt" || argument == "--encrypt") return CommandLineSwitch::kEncrypt;
  if (argument == "/decrypt" || argument == "--decrypt") return CommandLineSwitch::kDecrypt;
  if (argument == "/job" || argument == "--job") return CommandLineSwitch::kJob;
  return CommandLineSwitch::kNone;
}

CommandLineSwitch FindSwitch(const std::vector<std::string>& args) {
  for (CommandLineSwitch wanted :
       {CommandLineSwitch::kEncrypt, CommandLineSwitch::kDecrypt, CommandLineSwitch::kJob}) {
    for (const std::string& arg : args) {
      if (SwitchOfArgument(arg) == wanted) return wanted;
    }
  }
  return CommandLineSwitch::kNone;
}

void CollectParameters(const std::vector<std::string>& args, std::optional<ListKind> target,
                       FileLists& lists, WizardView& view) {
  std::string text;
  for (const std::string& arg : args) {
    // An argument that names something itself starts a path of its own, unless joining it
    // to the text before forms one.
    const std::string joined = text.empty() ? arg : text + " " + arg;
    text = !text.empty() && !NamesSomething(joined) && NamesSomething(arg) ? arg : joined;
    if (SwitchOfArgument(arg) != CommandLineSwitch::kNone) {
      text.clear();
    } else if (IsFolder(text)) {
      ScanFolderTree(platform::LongPathForm(text), target, lists, view);
      text.clear();
    } else if (IsRegularFile(text)) {
      const TFileEntry entry = FileEntryFromPath(platform::LongPathForm(text));
      const bool vma = HasVmaExtension(entry.Name);
      ListKind kind;
      if (target) {
        kind = *target;
      } else {
        kind = vma ? ListKind::kDecryption : ListKind::kEncryption;
        view.ShowWizard(kind);
      }
      if (!(kind == ListKind::kEncryption && vma)) lists[kind].Add(entry);
      text.clear();
    } else if (NamesSomething(text)) {
      // A pipe, a device or a dangling link: nothing to encrypt, and no start of a longer path.
      text.clear();
    } else if (platform::ExpandFileName(text) != text) {
      // Only an absolute path in its expanded form may be the start of a path split at a blank.
      text.clear();
    }
    view.Pump();
  }
}

void AddDroppedPaths(ListKind kind, const std::vector<std::string>& paths, FileLists& lists,
                     const Language& language, WizardView& view) {
  view.SetFormEnabled(false);
  view.Pump();
  // One path at a time: a dropped path is whole and must never join the next one.
  for (const std::string& path : paths) CollectParameters({path}, kind, lists, view);
  lists[kind].SortAndRemoveDuplicates(lists.ColumnToSort);
  view.SetFilesCount(kind, FilesCountText(lists[kind].Count(), language));
  view.Pump();
  view.SetFormEnabled(true);
}

void ProcessCommandLine(const std::vector<std::string>& args, FileLists& lists,
                        EncryptionWizard& encryption, const Language& language, WizardView& view) {
  switch (FindSwitch(args)) {
    case CommandLineSwitch::kEncrypt:
      view.ShowWizard(ListKind::kEncryption);
      FillLists(args, ListKind::kEncryption, lists, language, view);
      break;
    case CommandLineSwitch::kDecrypt:
      view.ShowWizard(ListKind::kDecryption);
      FillLists(args, ListKind::kDecryption, lists, language, view);
      break;
    case CommandLineSwitch::kJob:
      // A job is loaded, never run.
      if (!args.empty() && args.back().find(".vmf") != std::string::npos) {
        view.ShowWizard(ListKind::kEncryption);
        LoadJob(platform::ExpandFileName(args.back()), encryption, language, view);
        view.SetInstruction(ListKind::kEncryption, language.Str(msg::kClickNext));
        view.Pump();
        view.SetFormEnabled(true);
      }
      break;
    case CommandLineSwitch::kNone:
      FillLists(args, std::nullopt, lists, language, view);
      break;
  }
}

}  // namespace vm
