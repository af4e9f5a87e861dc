// The secondary panels of the main window (settings, update, information) and the navigation
// labels that open them: the panels' controls show the models of app/ and forward their input.
#include <windows.h>
// The headers below need <windows.h> first.
#include <commctrl.h>

#include <algorithm>

#include "app/product_info.h"
#include "app/program_version.h"
#include "app/window_texts.h"
#include "platform/settings_store.h"
#include "platform/shell_open.h"
#include "platform/wide_path.h"
#include "win32/window/control_ids.h"
#include "win32/window/main_window.h"

namespace vm::win32 {

using namespace main_window;

namespace {

constexpr COLORREF kHotColour = RGB(0, 58, 147);
constexpr COLORREF kEmblemBack = RGB(0xe4, 0xec, 0xf7);
constexpr COLORREF kEmblemBlue = RGB(0x24, 0x63, 0xb5);

constexpr int kCompressionBoxes[] = {kSettingsZlib, kSettingsBzip, kSettingsPpm, kSettingsNone};
constexpr int kDeletionBoxes[] = {kSettingsGermanStandard, kSettingsDod, kSettingsGutmann};
// The settings panel's rows of exclusive choices, each ended by 0 when shorter.
constexpr int kChoiceRows[][4] = {{kSettingsZlib, kSettingsBzip, kSettingsPpm, kSettingsNone},
                                  {kSettingsGermanStandard, kSettingsDod, kSettingsGutmann, 0},
                                  {kSettingsFormat1, kSettingsFormat2, 0, 0},
                                  {kSettingsTargetLinux, kSettingsTargetWindows, 0, 0}};
// What only a build with an update channel shows: the offer and the start-up check.
constexpr int kOfferControls[] = {kUpdateAvailableInfo, kUpdateAvailable, kUpdateSizeInfo,
                                  kUpdateSize, kUpdateStartup};

void ShowCheck(HWND box, bool checked) {
  SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

// ---- Showing and hiding -----------------------------------------------------------------

void MainWindow::ShowPanel(SecondaryPanel panel) {
  panels_.Show(panel);
  PanelsChanged();
}

void MainWindow::PanelsChanged() {
  // Opening the information panel and leaving the settings panel may have reloaded its choices.
  ShowSettingsState();
  ShowLayer();
}

void MainWindow::SetHidden(int id, bool hidden) {
  if (hidden ? !hidden_.insert(id).second : hidden_.erase(id) == 0) return;
  ShowLayer(true);
}

void MainWindow::PanelCommand(int id) {
  switch (id) {
    case kSettingsLabel:
      ShowPanel(SecondaryPanel::kSettings);
      break;
    case kUpdateLabel:
      if (update_) {
        update_->LabelUpdateClick();
      } else {
        ShowPanel(SecondaryPanel::kUpdate);
      }
      break;
    case kSupportLabel:
      ShowPanel(SecondaryPanel::kInformation);
      break;
    case kSettingsZlib:
    case kSettingsBzip:
    case kSettingsPpm:
    case kSettingsNone:
      state_.Settings.SelectCompression(id - kSettingsZlib);
      ShowSettingsState();
      break;
    case kSettingsGermanStandard:
    case kSettingsDod:
    case kSettingsGutmann:
      state_.Settings.SelectDeletion(id - kSettingsGermanStandard);
      ShowSettingsState();
      break;
    case kSettingsVerify:
      state_.Settings.SetVerifyBeforeShred(!state_.Settings.VerifyBeforeShred());
      ShowSettingsState();
      break;
    case kSettingsFormat1:
    case kSettingsFormat2:
      state_.Settings.SelectFormat(id == kSettingsFormat1 ? 1 : 2);
      ShowSettingsState();
      break;
    case kSettingsTargetLinux:
    case kSettingsTargetWindows:
      state_.Settings.SelectTarget(id == kSettingsTargetLinux ? SfxTarget::kLinux
                                                              : SfxTarget::kWindows);
      ShowSettingsState();
      break;
    case kSettingsApply:
      if (!state_.Settings.Apply(settings_)) {
        // The panel stays, so that nothing chosen is lost.
        WarnWithCause(window_text::kSettingsNotStored, settings_.store().path(),
                      settings_.store().LastWriteError());
        break;
      }
      panels_.Hide(SecondaryPanel::kSettings);
      PanelsChanged();
      break;
    case kSettingsCancel:
      panels_.CancelSettings();
      PanelsChanged();
      break;
    case kUpdateDownload:
      if (update_) update_->ButtonUpdateDownloadClick();
      break;
    case kUpdateCancel:
      if (update_) update_->ButtonUpdateCancelClick();
      break;
    case kUpdateStartup:
      state_.CheckUpdateStartup = !state_.CheckUpdateStartup;
      ShowCheck(Item(kUpdateStartup), state_.CheckUpdateStartup);
      if (update_) update_->CheckBoxUpdateStartupClick(state_.CheckUpdateStartup);
      break;
    case kSupportOk:
      panels_.Hide(SecondaryPanel::kInformation);
      PanelsChanged();
      break;
    case IDCANCEL:
      panels_.Escape();
      PanelsChanged();
      break;
    default:
      break;
  }
}

bool MainWindow::PanelNotify(const NMHDR& header) {
  const int id = int(header.idFrom);
  if ((id != kSupportWebsite && id != kSupportMail) ||
      (header.code != NM_CLICK && header.code != NM_RETURN)) {
    return false;
  }
  const std::string address = id == kSupportWebsite ? ProductWebsite() : SupportMailLink();
  std::string cause;
  if (!platform::ShellOpenAddress(address, &cause)) {
    WarnWithCause(window_text::kAddressNotOpened, address, cause);
  }
  return true;
}

void MainWindow::ShowSettingsState() {
  const SettingsPanel& panel = state_.Settings;
  for (int i = 0; i < 4; ++i) ShowCheck(Item(kCompressionBoxes[i]), panel.Compression() == i);
  for (int i = 0; i < 3; ++i) ShowCheck(Item(kDeletionBoxes[i]), panel.Deletion() == i);
  ShowCheck(Item(kSettingsVerify), panel.VerifyBeforeShred());
  ShowCheck(Item(kSettingsFormat1), panel.Format() == ContainerFormat::kFormat1);
  ShowCheck(Item(kSettingsFormat2), panel.Format() == ContainerFormat::kFormat2);
  ShowCheck(Item(kSettingsTargetLinux), panel.Target() == SfxTarget::kLinux);
  ShowCheck(Item(kSettingsTargetWindows), panel.Target() == SfxTarget::kWindows);
  HWND bar = Item(kSettingsPriorityBar);
  SendMessageW(bar, TBM_SETPOS, TRUE, panel.Priority());
  EnableWindow(bar, panel.PriorityEnabled());
}

void MainWindow::WarnWithCause(const char* windowText, const std::string& what,
                               const std::string& cause) {
  Warn(language_.WindowText(windowText) + "\n\n" + what + "\n\n" + cause, false);
}

// ---- The update panel -------------------------------------------------------------------

void MainWindow::StartUpdateCheck() {
  ShowCheck(Item(kUpdateStartup), state_.CheckUpdateStartup);
  channel_ = MakeUpdateChannel(window_, settings_);
  update_ = std::make_unique<UpdateCheck>(*this, channel_->Transfers(), channel_->Installer(),
                                          language_, settings_, state_.AppDataDir,
                                          VersionText(CurrentProgramVersion()));
  channel_->Attach(*update_);
  update_->StartUpCheck(state_.CheckUpdateStartup);
}

void MainWindow::ShowUpdatePending() {
  // "Wird ermittelt..." in the language in use, until the first answer replaces it.
  const std::string pending = FormText("LabelUpdateCurrentVersion", "Caption");
  for (int id : {kUpdateCurrent, kUpdateAvailable, kUpdateSize}) SetText(id, pending);
}

void MainWindow::SetUpdateValues(const std::string& current, const std::string& available,
                                 const std::string& size) {
  updatePending_ = false;
  SetText(kUpdateCurrent, current);
  SetText(kUpdateAvailable, available);
  SetText(kUpdateSize, size);
}

std::string MainWindow::AvailableSizeText() const {
  return Text(kUpdateSize);
}

void MainWindow::SetDownloadButtonVisible(bool visible) {
  SetHidden(kUpdateDownload, !visible);
}

void MainWindow::SetDownloadProgressVisible(bool visible) {
  for (int id : {kUpdateDownloadLabel, kUpdateProgress, kUpdateCancel}) SetHidden(id, !visible);
}

void MainWindow::SetProgressRange(int maximum) {
  SendMessageW(Item(kUpdateProgress), PBM_SETRANGE32, 0, std::max(maximum, 0));
}

void MainWindow::SetProgressPosition(int position) {
  // Held within the range: a download larger than announced keeps the bar full.
  HWND bar = Item(kUpdateProgress);
  const int maximum = int(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
  SendMessageW(bar, PBM_SETPOS, WPARAM(std::clamp(position, 0, maximum)), 0);
}

bool MainWindow::UpdatePanelVisible() const {
  return panels_.Shown() == SecondaryPanel::kUpdate;
}

void MainWindow::ShowUpdatePanel() {
  ShowPanel(SecondaryPanel::kUpdate);
}

void MainWindow::MarkUpdateAvailable() {
  updateMarked_ = true;
  SetText(kUpdateLabel, UpdatePanelView::kMarkedCaption);
  LayoutTopLabels();
}

void MainWindow::ShowDownloadError(const std::string& instruction, const std::string& content,
                                   const std::string& footer) {
  const std::wstring main = platform::Utf8ToWide(instruction);
  const std::wstring body = platform::Utf8ToWide(content);
  const std::wstring foot = platform::Utf8ToWide(footer);
  TASKDIALOGCONFIG dialog{};
  dialog.cbSize = sizeof dialog;
  dialog.hwndParent = window_;
  dialog.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
  dialog.dwCommonButtons = TDCBF_OK_BUTTON;
  dialog.pszWindowTitle = L"Vaultmere";
  dialog.pszMainIcon = TD_ERROR_ICON;
  dialog.pszMainInstruction = main.c_str();
  dialog.pszContent = body.c_str();
  dialog.pszFooter = foot.c_str();
  if (FAILED(TaskDialogIndirect(&dialog, nullptr, nullptr, nullptr))) {
    ShowMessage(window_, instruction + "\n\n" + content + "\n\n" + footer, MB_OK | MB_ICONERROR);
  }
}

void MainWindow::PumpEvents() {
  Pump();
}

void MainWindow::ShowNoUpdateChannel(const std::string& installed, const std::string& note) {
  updatePending_ = false;
  SetText(kUpdateCurrent, installed);
  SetText(kUpdateChannelNote, note);
  for (int id : kOfferControls) hidden_.insert(id);
  for (int id : {kUpdateDownload, kUpdateDownloadLabel, kUpdateProgress, kUpdateCancel}) {
    hidden_.insert(id);
  }
  hidden_.erase(kUpdateChannelNote);
  ShowLayer(true);
}

void MainWindow::ShowInstallationNotice(const std::string& text) {
  ShowMessage(window_, text, MB_OK | MB_ICONINFORMATION);
}

// ---- Drawing ----------------------------------------------------------------------------

void MainWindow::DrawTopLabel(const DRAWITEMSTRUCT& item) {
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, int(item.CtlID) == hotLabel_ ? kHotColour : RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(item.hDC, font_);
  RECT area = item.rcItem;
  // Pressed, the label moves one pixel right and down, as the picture buttons do.
  if (item.itemState & ODS_SELECTED) OffsetRect(&area, 1, 1);
  const std::wstring caption = platform::Utf8ToWide(Text(int(item.CtlID)));
  DrawTextW(item.hDC, caption.c_str(), -1, &area,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(item.hDC, old);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

void MainWindow::DrawEmblem(const DRAWITEMSTRUCT& item) {
  // A padlock on a pale disc, as the product's picture.
  const RECT& r = item.rcItem;
  FillRect(item.hDC, &r, GetSysColorBrush(COLOR_WINDOW));
  HBRUSH back = CreateSolidBrush(kEmblemBack);
  HBRUSH blue = CreateSolidBrush(kEmblemBlue);
  HPEN none = CreatePen(PS_NULL, 0, 0);
  HPEN shackle = CreatePen(PS_SOLID, Scaled(5), kEmblemBlue);
  HGDIOBJ oldPen = SelectObject(item.hDC, none);
  HGDIOBJ oldBrush = SelectObject(item.hDC, back);
  Ellipse(item.hDC, r.left, r.top, r.right, r.bottom);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  SelectObject(item.hDC, shackle);
  SelectObject(item.hDC, GetStockObject(NULL_BRUSH));
  Arc(item.hDC, cx - Scaled(10), cy - Scaled(22), cx + Scaled(10), cy + Scaled(2), cx + Scaled(10),
      cy - Scaled(10), cx - Scaled(10), cy - Scaled(10));
  MoveToEx(item.hDC, cx - Scaled(10), cy - Scaled(10), nullptr);
  LineTo(item.hDC, cx - Scaled(10), cy - Scaled(2));
  MoveToEx(item.hDC, cx + Scaled(10), cy - Scaled(10), nullptr);
  LineTo(item.hDC, cx + Scaled(10), cy - Scaled(2));
  SelectObject(item.hDC, none);
  SelectObject(item.hDC, blue);
  RoundRect(item.hDC, cx - Scaled(16), cy - Scaled(4), cx + Scaled(16), cy + Scaled(22), Scaled(6),
            Scaled(6));
  SelectObject(item.hDC, GetStockObject(WHITE_BRUSH));
  Ellipse(item.hDC, cx - Scaled(4), cy + Scaled(4), cx + Scaled(4), cy + Scaled(12));
  SelectObject(item.hDC, oldPen);
  SelectObject(item.hDC, oldBrush);
  for (HGDIOBJ object : {HGDIOBJ(back), HGDIOBJ(blue), HGDIOBJ(none), HGDIOBJ(shackle)}) {
    DeleteObject(object);
  }
}

LRESULT CALLBACK MainWindow::TopLabelProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR data) {
  // The label under the mouse turns blue, and black again when the mouse leaves it.
  auto* self = reinterpret_cast<MainWindow*>(data);
  const int id = GetDlgCtrlID(control);
  if (message == WM_MOUSEMOVE && self->hotLabel_ != id) {
    self->hotLabel_ = id;
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, control, 0};
    TrackMouseEvent(&track);
    InvalidateRect(control, nullptr, FALSE);
  } else if (message == WM_MOUSELEAVE && self->hotLabel_ == id) {
    self->hotLabel_ = 0;
    InvalidateRect(control, nullptr, FALSE);
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

void MainWindow::LayoutTopLabels() {
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, font_);
  const auto textWidth = [&](int id) {
    const std::wstring caption = platform::Utf8ToWide(Text(id));
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &size);
    return int(size.cx);
  };
  int right = Scaled(777);
  for (int id : {kHelp, kSupportLabel, kUpdateLabel, kSettingsLabel}) {
    const int width = textWidth(id) + Scaled(12);
    MoveWindow(Item(id), right - width, Scaled(50), width, Scaled(24), TRUE);
    right -= width + Scaled(4);
  }
  // The settings panel's rows of choices follow one another by the widths of their texts.
  for (const auto& row : kChoiceRows) {
    RECT first;
    GetWindowRect(Item(row[0]), &first);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&first), 2);
    int x = first.left;
    for (int id : row) {
      if (!id) break;
      const int width = textWidth(id) + Scaled(24);
      MoveWindow(Item(id), x, first.top, width, first.bottom - first.top, TRUE);
      x += width + Scaled(18);
    }
  }
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
}

}  // namespace vm::win32
