// Start-up of the main program up to the point where the wizard waits: folders, stored
// settings, language, command line, count labels.
#pragma once

#include <string>
#include <vector>

#include "app/batch_state.h"
#include "app/file_list.h"
#include "app/language.h"
#include "app/settings_panel.h"
#include "app/wizard_view.h"

namespace vm {

class EncryptionWizard;

namespace platform {
class AppSettings;
}

// The state of the main window that start-up sets.
struct StartupState {
  std::string AppDataDir;     // with a trailing "/"; created when possible
  std::string VmrTempPath;    // with a trailing "/"; empty when the folder was refused
  std::string TempPathError;  // why VmrTempPath is empty
  SettingsPanel Settings;
  bool CheckUpdateStartup = true;
  TBatchState Run;  // the run flags the wizard and the batches share
};

// The language of a start without a stored choice: "de" when the system language is German,
// else "en".
std::string DefaultLanguageCode();

// Folders, settings and language: removes the leftovers of crashed runs
// (RemoveLeftoversOfEndedRuns), sets the sort column, the data folder (created, failures
// ignored) and the temporary folder; reads the panel's choices (a first start, without a stored
// Compression, writes Compression and Priority as 0); reads CheckUpdate (absent: true); writes
// ApplicationPath, the full path of the running program, for the file-manager menus; loads
// the stored language or the default one. False when no language file exists (the view has been
// told; the owner ends the program).
bool StartUp(platform::AppSettings& settings, Language& language, StartupState& state,
             LanguageView& view);

// The steps after the command line: both count labels show their number of rows and Str84, and
// the run flags are cleared.
void FinishStartUp(const FileLists& lists, const Language& language, StartupState& state,
                   WizardView& view);

// The whole start-up: the lists sort by folder and name (ColumnToSort 2), then StartUp,
// ProcessCommandLine and FinishStartUp in their order.
// A job of the command line goes into `encryption`, the wizard over lists.Encryption.
bool RunStartUp(const std::vector<std::string>& args, platform::AppSettings& settings,
                Language& language, FileLists& lists, EncryptionWizard& encryption,
                StartupState& state, LanguageView& languageView, WizardView& view);

}  // namespace vm
