// The main window of Vaultmere on Windows: a borderless 800 x 600 window with its own caption
// buttons, the top row and the pages of both wizards, made of standard and common controls.
// It shows the state of the models in app/ and forwards every input to them.
#pragma once

#include <windows.h>
// The headers below need <windows.h> first.
#include <shellapi.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/crash_offer.h"
#include "app/decryption_wizard.h"
#include "app/encryption_wizard.h"
#include "app/file_list.h"
#include "app/language.h"
#include "app/secondary_panels.h"
#include "app/startup.h"
#include "app/update_check.h"
#include "app/wizard_model_view.h"
#include "app/wizard_switch.h"
#include "app/wizard_view.h"
#include "platform/settings_store.h"
#include "win32/window/control_table.h"
#include "win32/window/progress_view.h"
#include "win32/window/update_channel.h"

namespace vm::win32 {

class MainWindow : public WizardView,
                   public WizardModelView,
                   public LanguageView,
                   public CrashOfferView,
                   public UpdatePanelView {
 public:
  MainWindow();
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window and runs the start-up over `args` (the arguments after the program's
  // name). False when the program cannot run (no language file; the user has been told).
  bool Create(const std::vector<std::string>& args, int showCommand);
  // The message loop; the program's exit code.
  int Run();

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
  // LanguageView
  void LanguageFilesMissing(const std::string& text) override;
  void LanguageLoaded(const Language& language) override;
  // CrashOfferView (crash_offer_box.cpp)
  CrashReportChoice AskAboutCrashReport(const CrashReportQuestion& question) override;
  std::optional<std::string> ChooseCrashReportFile(const CrashReportSaveDialog& dialog) override;
  void WarnAboutCrashReport(const std::string& text) override;
  // UpdatePanelView
  void SetUpdateValues(const std::string& current, const std::string& available,
                       const std::string& size) override;
  std::string AvailableSizeText() const override;
  void SetDownloadButtonVisible(bool visible) override;
  void SetDownloadProgressVisible(bool visible) override;
  void SetProgressRange(int maximum) override;
  void SetProgressPosition(int position) override;
  bool UpdatePanelVisible() const override;
  void ShowUpdatePanel() override;
  void MarkUpdateAvailable() override;
  void ShowDownloadError(const std::string& instruction, const std::string& content,
                         const std::string& footer) override;
  void PumpEvents() override;
  void ShowNoUpdateChannel(const std::string& installed, const std::string& note) override;
  void ShowInstallationNotice(const std::string& text) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Dispatch(MSG& message);

  // Building and layout (wizard_pages.cpp holds the table of controls).
  void CreateControls();
  void Layout();
  void MakeFonts();
  void LoadIcons();
  HFONT FontOf(ControlKind kind) const;
  // The navigation labels of the top row, right-aligned by the widths of their texts.
  void LayoutTopLabels();
  int Scaled(int value) const;
  HWND Item(int id) const { return GetDlgItem(window_, id); }
  void SetText(int id, const std::string& text);
  std::string Text(int id) const;

  // Texts.
  std::string FormText(const char* control, const char* property) const;
  std::vector<std::string> FormList(const char* control, const char* property) const;
  void ApplyFormTexts();
  void RestingInstructions();
  void RestLine(ListKind kind, int step);

  // Navigation and the pages.
  void SwitchTo(ListKind kind, SwitchOrigin origin);
  // Shows the controls of the panel in front, or of the wizard page when no panel covers it
  // (again when `force`, after controls of the layer came or went).
  void ShowLayer(bool force = false);
  int VisiblePage() const;    // 1-4 the encryption wizard's pages, 5-8 the decryption wizard's
  int Layer() const;          // VisiblePage(), or the page of the panel in front
  int DefaultButton() const;  // 0 when the layer has none

  // The secondary panels (panels.cpp).
  void ShowPanel(SecondaryPanel panel);
  void PanelsChanged();  // after the panels' model changed: their state and the layer shown
  void PanelCommand(int id);
  bool PanelNotify(const NMHDR& header);
  void ShowSettingsState();
  void SetHidden(int id, bool hidden);
  void ShowUpdatePending();
  void StartUpdateCheck();
  void WarnWithCause(const char* windowText, const std::string& what, const std::string& cause);
  void DrawTopLabel(const DRAWITEMSTRUCT& item);
  void DrawEmblem(const DRAWITEMSTRUCT& item);
  static LRESULT CALLBACK TopLabelProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self);

  // Input.
  void Command(int id, int code);
  bool Notify(const NMHDR& header, LRESULT* result);
  void ShowAddMenu(ListKind kind);
  void ShowLanguageMenu();
  void OpenHelp();
  void TakeDrop(HDROP drop);
  // The system's file and folder dialogs, titled (and filtered) by the language texts of
  // `dialog`; the chosen paths with "/" between their components.
  enum class FileDialog { kOpenOne, kOpenSeveral, kSave };
  std::vector<std::string> ChooseFiles(const char* dialog, FileDialog mode,
                                       const std::string& start, const wchar_t* extension);
  std::vector<std::string> ChooseFiles(const std::string& title, const std::string& filter,
                                       FileDialog mode, const std::string& start,
                                       const wchar_t* extension);
  std::optional<std::string> ChooseFolder(const char* dialog);
  void AddFilesByDialog(ListKind kind);
  void AddFolderByDialog(ListKind kind);
  void LoadJobByDialog();
  void RemoveRows(ListKind kind);
  void PasswordChanged(int id);
  void FinishEncryption();
  void FinishDecryption();
  void RunEnded();

  // The wizards' controls show their model's state.
  void RefreshLists();
  void ShowEncryptionState();
  void ShowDecryptionState();
  void ShowStrength(int position);

  HWND window_ = nullptr;
  // The control that had the focus when the window was last put behind another.
  HWND lastFocus_ = nullptr;
  double scale_ = 1.0;
  HFONT font_ = nullptr;
  HFONT titleFont_ = nullptr;
  HFONT captionFont_ = nullptr;
  HFONT boldFont_ = nullptr;
  HFONT productFont_ = nullptr;
  HBRUSH headerBrush_ = nullptr;
  HBRUSH sideBrush_ = nullptr;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HICON bandIcon_ = nullptr;  // drawn in the band at the top
  std::string home_;
  std::string programFolder_;
  platform::SettingsStore store_;
  platform::AppSettings settings_;
  Language language_;
  FileLists lists_;
  StartupState state_;
  EncryptionWizard encryption_;
  DecryptionWizard decryption_;
  WizardSwitch wizards_;
  SecondaryPanels panels_;
  std::unique_ptr<UpdateChannel> channel_;
  std::unique_ptr<UpdateCheck> update_;
  std::unique_ptr<ProgressView> encProgress_;
  std::unique_ptr<ProgressView> decProgress_;
  std::map<std::string, std::vector<std::string>> builtIn_;
  std::vector<std::string> languageCaptions_;
  std::map<int, ControlKind> kinds_;
  // Controls of a panel that its state keeps out of view (the update panel's, for instance).
  std::set<int> hidden_;
  int shownLayer_ = 0;
  int hotLabel_ = 0;           // the navigation label under the mouse
  bool updateMarked_ = false;  // LabelUpdate reads "Update (!)"
  bool updatePending_ = true;  // the update values still wait for the first answer
  // The instruction lines showing a complaint (1-3 encryption, 5-7 decryption): shown in red.
  bool complaining_[9] = {};
  bool showing_ = false;  // the controls are being set from the models: their notices are ours
  bool closeRequested_ = false;
  bool endRequested_ = false;
  int exitCode_ = 0;
};

}  // namespace vm::win32
