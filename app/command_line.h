// The command line of the main program: files and folders to fill the lists, or a job file.
// Switches count only as whole arguments ("/encrypt", "/decrypt", "/job" and the same with
// "--"), since paths contain "/".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_list.h"
#include "app/wizard_view.h"

namespace vm {

class EncryptionWizard;
class Language;

enum class CommandLineSwitch { kNone, kEncrypt, kDecrypt, kJob };

// The switch of the kind of that argument, or kNone.
CommandLineSwitch SwitchOfArgument(std::string_view argument);
// The switch that decides: "encrypt" when any argument is that switch, else "decrypt", else
// "job", else kNone.
CommandLineSwitch FindSwitch(const std::vector<std::string>& args);

// Takes the arguments in order into an accumulated text, so that a path split over several
// arguments at its blanks is put back together: an argument joins the text after one blank; a
// switch clears it; once it names a folder, the folder tree is scanned (in its long path form)
// into the list; once it names a regular file, a row is added (folder and name from the long
// path form); once it names anything else (a pipe, a device, a dangling link) it is dropped; an
// absolute, already expanded text that names nothing yet waits for the next argument, anything
// else is dropped. An argument that names something by itself starts a new text when joining
// it would name nothing, so one missing path never swallows the paths after it. Without a target each file chooses its list (".vma" the
// decryption list) and brings its wizard into view; the encryption list never takes a ".vma"
// file. Pumps after every argument. Rows are appended unsorted.
void CollectParameters(const std::vector<std::string>& args, std::optional<ListKind> target,
                       FileLists& lists, WizardView& view);

// Files and folders dropped onto a list: each path is taken as the command line takes one (a
// folder is scanned, the encryption list never takes a ".vma" file), then the list is sorted,
// freed of duplicates and its count label updated.
void AddDroppedPaths(ListKind kind, const std::vector<std::string>& paths, FileLists& lists,
                     const Language& language, WizardView& view);

// The whole command-line step of start-up for the arguments after the program name: the switch
// chooses the list (or the job load, when the last argument contains ".vmf"), the instruction
// lines tell what is going on (Str76, Str78, Str81, Str82, then Str77), the lists are sorted
// and freed of duplicates. A job goes into `encryption`, the wizard over lists.Encryption.
void ProcessCommandLine(const std::vector<std::string>& args, FileLists& lists,
                        EncryptionWizard& encryption, const Language& language, WizardView& view);

}  // namespace vm
