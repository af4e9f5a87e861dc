// The main window of Vaultmere (FormMain): the top row, the two wizards with their progress
// pages, and the settings, update and information panels lying over them. It is the view of
// the engine beneath it (start-up, lists, jobs, batches); every rule lives there.
#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/decryption_wizard.h"
#include "app/encryption_wizard.h"
#include "app/file_list.h"
#include "app/language.h"
#include "app/secondary_panels.h"
#include "app/startup.h"
#include "app/wizard_model_view.h"
#include "app/wizard_switch.h"
#include "app/wizard_view.h"
#include "platform/settings_store.h"
#include "ui/frameless_window.h"
#include "update/update_setup.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vm::ui {
class CloseButton;
}
namespace vm::update {
class WindowUpdateCheck;
}

namespace vm::gui {

class FileListView;
class PictureButton;
class ProgressPage;
class SettingsPage;
class SupportPanel;
class TopLabel;
class UpdatePanel;

// Where the window finds its files, the pace of its instruction lines and the update check's
// server, connection and installer (tests shorten and replace them).
struct FormMainSetup {
  std::string languageFolder = Language::DefaultFolder();
  std::string programFolder;  // the stubs and manuals; the running program's folder when empty
  int instructionMs = 7000;
  update::UpdateSetup update;
};

class FormMain : public ui::FramelessWindow,
                 public WizardView,
                 public WizardModelView,
                 public LanguageView {
  Q_OBJECT
 public:
  explicit FormMain(FormMainSetup setup = {}, QWidget* parent = nullptr);
  ~FormMain() override;

  // The start-up over `args` (the arguments after the program name). False when the program
  // cannot run (no language file); the user has been told.
  bool Start(const std::vector<std::string>& args);

  const FileLists& lists() const { return lists_; }
  const EncryptionWizard& encryption() const { return encryption_; }
  const DecryptionWizard& decryption() const { return decryption_; }
  const Language& language() const { return language_; }
  StartupState& state() { return state_; }

  // Loads the language of `code`, as the language menu does. When no language file loads, the
  // user has been told and the program ends (endRequested), after a run in progress.
  void LoadLanguage(const std::string& code);
  // The language menu, filled from the language folder; shown below the tile when it opens.
  QMenu* languageMenu() const { return languageMenu_; }
  // The two add menus, for tests that pick their items.
  QMenu* addMenu(ListKind kind) const;

  // The text of a control's property in the current language (the built-in German text when no
  // file has given one).
  QString FormText(const char* control, const char* property) const;
  // The entries of a list property (Columns, Items) in the current language, each falling back
  // to the built-in entry.
  std::vector<std::string> FormList(const char* control, const char* property) const;

  // WizardView
  void Pump() override;
  void SetFormEnabled(bool enabled) override;
  void ShowWizard(ListKind kind) override;
  void SetInstruction(ListKind kind, const std::string& text) override;
  void SetFilesCount(ListKind kind, const std::string& text) override;
  void Warn(const std::string& text, bool systemModal) override;

  // WizardModelView
  void WizardChanged(ListKind wizard) override;
  void Complain(ListKind wizard, WizardPage step, int message) override;
  void RunStarting(ListKind wizard) override;
  void ListCleared(ListKind wizard, int countMessage) override;

  // The program is to end with the exit code `code` (no language file could be loaded).
  Q_SIGNAL void endRequested(int code);

  // LanguageView
  void LanguageFilesMissing(const std::string& text) override;
  void LanguageLoaded(const Language& language) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Building.
  void BuildHeader();
  void BuildBody();
  QWidget* BuildEncryptionPage1();
  QWidget* BuildEncryptionPage2();
  QWidget* BuildEncryptionPage3();
  QWidget* BuildDecryptionPage1();
  QWidget* BuildDecryptionPage2();
  QWidget* BuildDecryptionPage3();
  // The names of a step page's own controls.
  struct StepNames {
    const char* page;
    const char* title;
    const char* instruction;
    const char* timer;
    int restingMessage;  // what the instruction line shows when no check complains
  };
  // A step page: its title and the step dots, `content`, the instruction line with its timer,
  // and the buttons back (none on step 1) and next.
  QWidget* MakeStepPage(const StepNames& names, int step, QWidget* content, QPushButton* back,
                        QPushButton* next, QLabel** instruction, QTimer** timer);
  QMenu* MakeAddMenu(const char* name, ListKind kind);

  // Texts.
  void ApplyFormTexts();
  // The update check over the Update panel, started as the last step of start-up.
  void StartUpdateCheck();
  void MarkUpdateAvailable();
  // Every instruction line shows its resting text, no complaint is pending.
  void RestingInstructions();
  void RestLine(QLabel* line);

  // Navigation.
  void SwitchTo(ListKind kind, SwitchOrigin origin);
  // The page of the wizard in view, as its model says.
  void ShowWizardPage();
  void ShowPage(QWidget* page);
  void ShowPanel(QWidget* panel);
  // The panels as their model has them: the one in front shown (and given the keyboard with
  // `focus`), the others hidden, the settings panel's choices as they stand.
  void ShowPanels(bool focus = false);
  // The pages beneath a secondary panel take no input (nor the keyboard focus) while it lies
  // over them.
  void CoverPages();
  void ShowLanguageMenu();
  void OpenHelp();
  void Complain(QLabel* line, QTimer* timer, int message);
  // A warning of the window's own (a window_text key), then what it is about and the cause.
  void WarnWithCause(const char* windowText, const QString& what, const QString& cause);
  QPushButton* DefaultButtonOfVisiblePage() const;

  // Lists.
  void RefreshLists();
  void AddFilesByDialog(ListKind kind);
  void AddFolderByDialog(ListKind kind);
  void RemoveRows(ListKind kind);
  void LoadJobByDialog();
  // After a dialog: the window active again, the keyboard on the list.
  void BackToList(ListKind kind);
  void TakeDrop(ListKind kind, const QStringList& paths);

  // The wizards' widgets show their model's state.
  void ShowEncryptionState();
  void ShowDecryptionState();
  void ShowStrength(int position);

  void RunEnded();

  FormMainSetup setup_;
  std::string home_;  // the default folder, with a trailing "/"
  platform::SettingsStore store_;
  platform::AppSettings settings_;
  Language language_;
  FileLists lists_;
  StartupState state_;
  EncryptionWizard encryption_;
  DecryptionWizard decryption_;
  WizardSwitch wizards_;
  SecondaryPanels panels_;
  QWidget* pageShown_ = nullptr;
  bool closeRequested_ = false;
  bool endRequested_ = false;
  QPointer<QWidget> focusBeforeDisabling_;
  std::map<std::string, std::vector<std::string>> builtIn_;

  // Top row.
  QWidget* headerRow_ = nullptr;
  TopLabel* labelSettings_ = nullptr;
  TopLabel* labelUpdate_ = nullptr;
  TopLabel* labelSupport_ = nullptr;
  TopLabel* labelHelp_ = nullptr;
  QPushButton* tile_ = nullptr;
  ui::CloseButton* minimize_ = nullptr;
  QMenu* languageMenu_ = nullptr;
  PictureButton* buttonEncrypt_ = nullptr;
  PictureButton* buttonDecrypt_ = nullptr;
  QLabel* labelVersion_ = nullptr;

  // Pages.
  QWidget* encPages_[4] = {};
  QWidget* decPages_[4] = {};
  QLabel* encInstruction_[3] = {};
  QLabel* decInstruction_[3] = {};
  QTimer* encTimer_[3] = {};
  QTimer* decTimer_[3] = {};

  FileListView* encList_ = nullptr;
  FileListView* decList_ = nullptr;
  QLabel* encCount_ = nullptr;
  QLabel* decCount_ = nullptr;
  QMenu* encAddMenu_ = nullptr;
  QMenu* decAddMenu_ = nullptr;

  QCheckBox* checkOriginals_ = nullptr;
  QCheckBox* checkCopies_ = nullptr;
  QCheckBox* checkArchive_ = nullptr;
  QLineEdit* editOutput_ = nullptr;
  QPushButton* browseOutput_ = nullptr;
  QLineEdit* editArchive_ = nullptr;
  QPushButton* browseArchive_ = nullptr;

  QLineEdit* editPassword_ = nullptr;
  QLineEdit* editPasswordRepeat_ = nullptr;
  QProgressBar* passwordBar_ = nullptr;
  QCheckBox* checkSfx_ = nullptr;
  QCheckBox* checkSave_ = nullptr;
  QLineEdit* editSave_ = nullptr;
  QPushButton* browseSave_ = nullptr;

  QCheckBox* checkDecryptOriginals_ = nullptr;
  QCheckBox* checkDecryptCopies_ = nullptr;
  QLineEdit* editDecryptOutput_ = nullptr;
  QPushButton* browseDecryptOutput_ = nullptr;
  QLineEdit* editDecryptPassword_ = nullptr;
  QCheckBox* checkOpen_ = nullptr;
  QCheckBox* checkDeleteAfter_ = nullptr;

  ProgressPage* encProgress_ = nullptr;
  ProgressPage* decProgress_ = nullptr;

  SettingsPage* settingsPanel_ = nullptr;
  UpdatePanel* updatePanel_ = nullptr;
  SupportPanel* supportPanel_ = nullptr;

  // The update check, from the end of start-up; "Update (!)" once a check in the background
  // found a newer version, for the rest of the run.
  std::unique_ptr<update::WindowUpdateCheck> update_;
  bool updateMarked_ = false;
};

}  // namespace vm::gui
