#include "app/startup.h"

#include "app/command_line.h"
#include "base/exception.h"
#include "container/pipeline_threads.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/system_language.h"
#include "shredder/leftovers.h"

namespace vm {

std::string DefaultLanguageCode() {
  return platform::SystemLanguageIsGerman() ? "de" : "en";
}

bool StartUp(platform::AppSettings& settings, Language& language, StartupState& state,
             LanguageView& view) {
  state.AppDataDir = platform::AppDataDir();
  // A data folder that cannot be created only matters to the update download, which says so.
  platform::ForceDirectories(state.AppDataDir, true);
  // What a crashed run left under temporary names goes before anything new is made.
  RemoveLeftoversOfEndedRuns();
  try {
    state.VmrTempPath = platform::VmrTempPath();
    state.TempPathError.clear();
  } catch (const Exception& e) {
    state.VmrTempPath.clear();
    state.TempPathError = e.what();
  }

  state.Settings.Reload(settings);
  if (!settings.store().ValueExists(platform::AppSettings::kKey, "Compression")) {
    settings.store().WriteValues(platform::AppSettings::kKey,
                                 {{"Compression", int32_t{0}}, {"Priority", int32_t{0}}});
  }
  state.CheckUpdateStartup = settings.CheckUpdate().value_or(true);
  ECLSetThreads(settings.Threads().value_or(0));
  // The file-manager menus start the program found here; a moved program finds itself again.
  const std::string programPath = platform::SystemPathForm(platform::ProgramPath());
  if (!programPath.empty() && settings.ApplicationPath() != programPath) {
    settings.SetApplicationPath(programPath);
  }

  return language.Load(settings.Language().value_or(DefaultLanguageCode()), &settings, &view);
}

void FinishStartUp(const FileLists& lists, const Language& language, StartupState& state,
                   WizardView& view) {
  view.SetFilesCount(ListKind::kEncryption, FilesCountText(lists.Encryption.Count(), language));
  view.SetFilesCount(ListKind::kDecryption, FilesCountText(lists.Decryption.Count(), language));
  state.Run.EncryptionCancelled = false;
  state.Run.DecryptionCancelled = false;
  state.Run.InProgress = false;
}

bool RunStartUp(const std::vector<std::string>& args, platform::AppSettings& settings,
                Language& language, FileLists& lists, EncryptionWizard& encryption,
                StartupState& state, LanguageView& languageView, WizardView& view) {
  lists.ColumnToSort = 2;
  if (!StartUp(settings, language, state, languageView)) return false;
  ProcessCommandLine(args, lists, encryption, language, view);
  FinishStartUp(lists, language, state, view);
  return true;
}

}  // namespace vm
