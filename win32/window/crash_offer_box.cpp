// The question after a crash: a task dialog with the three answers as buttons, the save dialog
// and the warnings of the main window.
#include "win32/window/main_window.h"
// The headers below need <windows.h> first.
#include <commctrl.h>

#include <iterator>

#include "platform/wide_path.h"
#include "win32/window/control_ids.h"
#include "win32/window/progress_view.h"

namespace vm::win32 {

using namespace main_window;

CrashReportChoice MainWindow::AskAboutCrashReport(const CrashReportQuestion& question) {
  const std::wstring text = platform::Utf8ToWide(question.Text);
  const std::wstring show = platform::Utf8ToWide(question.Show);
  const std::wstring save = platform::Utf8ToWide(question.Save);
  const std::wstring carryOn = platform::Utf8ToWide(question.CarryOn);
  const TASKDIALOG_BUTTON buttons[] = {{kCrashReportShow, show.c_str()},
                                       {kCrashReportSave, save.c_str()},
                                       {IDCANCEL, carryOn.c_str()}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = window_;
  // Escape and the close button carry on, as the default button does.
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = L"Vaultmere";
  config.pszMainIcon = TD_WARNING_ICON;
  config.pszContent = text.c_str();
  config.cButtons = UINT(std::size(buttons));
  config.pButtons = buttons;
  config.nDefaultButton = IDCANCEL;
  int pressed = IDCANCEL;
  if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) {
    return CrashReportChoice::kCarryOn;
  }
  if (pressed == kCrashReportShow) return CrashReportChoice::kShow;
  if (pressed == kCrashReportSave) return CrashReportChoice::kSave;
  return CrashReportChoice::kCarryOn;
}

std::optional<std::string> MainWindow::ChooseCrashReportFile(const CrashReportSaveDialog& dialog) {
  const std::wstring extension = platform::Utf8ToWide(dialog.Extension);
  const std::vector<std::string> chosen = ChooseFiles(
      dialog.Title, dialog.Filter, FileDialog::kSave, home_ + dialog.Name, extension.c_str());
  if (chosen.empty()) return std::nullopt;
  return chosen.front();
}

void MainWindow::WarnAboutCrashReport(const std::string& text) {
  ShowMessage(window_, text, MB_OK | MB_ICONWARNING);
}

}  // namespace vm::win32
