#include "win32/window/main_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <functional>
#include <memory>

#include "app/command_line.h"
#include "app/form_texts.h"
#include "app/manual.h"
#include "app/window_texts.h"
#include "base/secure_wipe.h"
#include "platform/paths.h"
#include "platform/wide_path.h"
#include "win32/icon_ids.h"
#include "win32/window/control_ids.h"
#include "win32/window/control_table.h"
#include "win32/message_pump.h"

namespace vm::win32 {

using namespace main_window;

namespace {

constexpr int kWidth = 800, kHeight = 600, kHeaderHeight = 46, kSideWidth = 180;
// The program icon at the left end of the band at the top, before the caption.
constexpr int kBandIconLeft = 12, kBandIconSize = 24, kCaptionLeft = 44;
constexpr COLORREF kHeaderColour = RGB(0x1f, 0x4e, 0x79);
constexpr COLORREF kSideColour = RGB(0xe9, 0xee, 0xf5);
constexpr COLORREF kCardBorder = RGB(0xc9, 0xd2, 0xdc);
constexpr COLORREF kFieldLabelColour = RGB(0x5f, 0x6b, 0x7a);
// The instruction lines' timers carry the line's wizard and step: 1-3 encryption, 5-7 decryption.
constexpr UINT_PTR kInstructionTimerBase = 10;
constexpr UINT kInstructionMs = 7000;

constexpr int kEncInstructions[3] = {kEncInstruction1, kEncInstruction2, kEncInstruction3};
constexpr int kDecInstructions[3] = {kDecInstruction1, kDecInstruction2, kDecInstruction3};
constexpr int kEncResting[3] = {77, 77, 92};
constexpr int kDecResting[3] = {77, 77, 97};

// The program icon at `size` pixels; the caller destroys it.
HICON ProgramIcon(int size) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                       MAKEINTRESOURCEW(VM_ICON_PROGRAM), IMAGE_ICON, size, size,
                                       LR_DEFAULTCOLOR));
}

int InstructionId(ListKind kind, int step) {
  return (kind == ListKind::kEncryption ? kEncInstructions : kDecInstructions)[step - 1];
}

}  // namespace

MainWindow::MainWindow()
    : home_(platform::IncludeTrailingSlash(platform::HomeFolder())),
      programFolder_(platform::ProgramFolder()),
      settings_(store_),
      language_(Language::DefaultFolder()),
      encryption_(lists_.Encryption, home_),
      decryption_(lists_.Decryption, home_),
      wizards_(state_.Run),
      panels_(state_.Settings, settings_) {
  for (const BuiltInFormText& text : BuiltInFormTexts()) {
    builtIn_[text.Control + "." + text.Property] = text.Texts;
  }
}

MainWindow::~MainWindow() {
  for (HGDIOBJ object :
       {HGDIOBJ(font_), HGDIOBJ(titleFont_), HGDIOBJ(captionFont_), HGDIOBJ(boldFont_),
        HGDIOBJ(productFont_), HGDIOBJ(headerBrush_), HGDIOBJ(sideBrush_)}) {
    if (object) DeleteObject(object);
  }
  for (HICON icon : {bigIcon_, smallIcon_, bandIcon_}) {
    if (icon) DestroyIcon(icon);
  }
}

bool MainWindow::Create(const std::vector<std::string>& args, int showCommand) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = WindowProc;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hIcon = LoadIconW(type.hInstance, MAKEINTRESOURCEW(VM_ICON_PROGRAM));
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  type.lpszClassName = kWindowClass;
  RegisterClassExW(&type);
  headerBrush_ = CreateSolidBrush(kHeaderColour);
  sideBrush_ = CreateSolidBrush(kSideColour);

  // A borderless window of 800 x 600 in the middle of the screen, scaled to its monitor.
  const UINT dpi = GetDpiForSystem();
  scale_ = dpi / 96.0;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = Scaled(kWidth), height = Scaled(kHeight);
  window_ =
      CreateWindowExW(WS_EX_ACCEPTFILES | WS_EX_CONTROLPARENT, kWindowClass, L"Vaultmere",
                      WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU | WS_CLIPCHILDREN,
                      (work.left + work.right - width) / 2, (work.top + work.bottom - height) / 2,
                      width, height, nullptr, nullptr, type.hInstance, this);
  if (!window_) return false;
  scale_ = GetDpiForWindow(window_) / 96.0;
  MakeFonts();
  LoadIcons();
  CreateControls();
  Layout();
  encProgress_ = std::make_unique<ProgressView>(
      window_, ProgressControls{kEncStatus, kEncSummary, kEncFileBar, kEncTotalBar, kEncCancel},
      [this] { Pump(); });
  decProgress_ = std::make_unique<ProgressView>(
      window_, ProgressControls{kDecStatus, kDecSummary, kDecFileBar, kDecTotalBar, kDecCancel},
      [this] { Pump(); });
  ApplyFormTexts();
  ShowUpdatePending();
  RestingInstructions();
  encryption_.SetView(this);
  decryption_.SetView(this);
  ShowEncryptionState();
  ShowDecryptionState();
  SwitchTo(ListKind::kEncryption, SwitchOrigin::kProgram);
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);

  if (!RunStartUp(args, settings_, language_, lists_, encryption_, state_, *this, *this)) {
    return false;
  }
  RefreshLists();
  ShowSettingsState();
  StartUpdateCheck();
  // Once the window stands: a report of the last run's crash is offered.
  OfferCrashReport(state_.AppDataDir, language_, *this);
  if (!state_.TempPathError.empty()) Warn(state_.TempPathError, false);
  SetFocus(Item(VisiblePage() <= 4 ? kEncList : kDecList));
  return true;
}

int MainWindow::Run() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
  return exitCode_;
}

void MainWindow::Dispatch(MSG& message) {
  // F1 opens the manual wherever the keyboard is.
  if (message.message == WM_KEYDOWN && message.wParam == VK_F1) {
    OpenHelp();
    return;
  }
  if (!IsDialogMessageW(window_, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

int MainWindow::Scaled(int value) const {
  return MulDiv(value, int(scale_ * 96 + 0.5), 96);
}

void MainWindow::MakeFonts() {
  for (HFONT* font : {&font_, &titleFont_, &captionFont_, &boldFont_, &productFont_}) {
    if (*font) DeleteObject(*font);
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                             UINT(scale_ * 96 + 0.5));
  LOGFONTW face = metrics.lfMessageFont;
  face.lfHeight = -Scaled(12);
  font_ = CreateFontIndirectW(&face);
  face.lfWeight = FW_BOLD;
  boldFont_ = CreateFontIndirectW(&face);
  face.lfHeight = -Scaled(22);
  productFont_ = CreateFontIndirectW(&face);
  face.lfHeight = -Scaled(17);
  face.lfWeight = FW_BOLD;
  titleFont_ = CreateFontIndirectW(&face);
  face.lfHeight = -Scaled(15);
  captionFont_ = CreateFontIndirectW(&face);
}

void MainWindow::LoadIcons() {
  const UINT dpi = UINT(scale_ * 96 + 0.5);
  for (HICON icon : {bigIcon_, smallIcon_, bandIcon_}) {
    if (icon) DestroyIcon(icon);
  }
  // The caption's and the task bar's icons are the window's own, at its scale.
  bigIcon_ = ProgramIcon(GetSystemMetricsForDpi(SM_CXICON, dpi));
  smallIcon_ = ProgramIcon(GetSystemMetricsForDpi(SM_CXSMICON, dpi));
  bandIcon_ = ProgramIcon(Scaled(kBandIconSize));
  SendMessageW(window_, WM_SETICON, ICON_BIG, LPARAM(bigIcon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, LPARAM(smallIcon_));
}

void MainWindow::SetText(int id, const std::string& text) {
  SetWindowTextW(Item(id), platform::Utf8ToWide(text).c_str());
}

std::string MainWindow::Text(int id) const {
  std::wstring text(size_t(GetWindowTextLengthW(Item(id))) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(Item(id), text.data(), int(text.size()))));
  return platform::WideToUtf8(text);
}

// ---- Texts ------------------------------------------------------------------------------

std::string MainWindow::FormText(const char* control, const char* property) const {
  if (auto text = language_.FormText(control, property)) return *text;
  auto builtIn = builtIn_.find(std::string(control) + "." + property);
  return builtIn != builtIn_.end() && !builtIn->second.empty() ? builtIn->second.front() : "";
}

std::vector<std::string> MainWindow::FormList(const char* control, const char* property) const {
  std::vector<std::string> entries;
  auto builtIn = builtIn_.find(std::string(control) + "." + property);
  if (builtIn != builtIn_.end()) entries = builtIn->second;
  const std::vector<std::string> given = language_.FormList(control, property);
  for (size_t i = 0; i < given.size() && i < entries.size(); ++i) {
    if (!given[i].empty()) entries[i] = given[i];
  }
  return entries;
}

void MainWindow::RestLine(ListKind kind, int step) {
  const int line = step + (kind == ListKind::kEncryption ? 0 : 4);
  KillTimer(window_, kInstructionTimerBase + line);
  complaining_[line] = false;
  const int message = (kind == ListKind::kEncryption ? kEncResting : kDecResting)[step - 1];
  SetText(InstructionId(kind, step), language_.Str(message));
}

void MainWindow::RestingInstructions() {
  for (ListKind kind : {ListKind::kEncryption, ListKind::kDecryption}) {
    for (int step = 1; step <= 3; ++step) RestLine(kind, step);
  }
}

// ---- Navigation -------------------------------------------------------------------------

int MainWindow::VisiblePage() const {
  return wizards_.Visible() == ListKind::kEncryption ? encryption_.Page() : 4 + decryption_.Page();
}

int MainWindow::Layer() const {
  switch (panels_.Shown()) {
    case SecondaryPanel::kSettings:
      return kSettingsPanel;
    case SecondaryPanel::kUpdate:
      return kUpdatePanel;
    case SecondaryPanel::kInformation:
      return kSupportPanel;
    case SecondaryPanel::kNone:
      break;
  }
  return VisiblePage();
}

int MainWindow::DefaultButton() const {
  constexpr int kButtons[] = {kEncNext1, kEncNext2, kEncFinish, kEncCancel,
                              kDecNext1, kDecNext2, kDecFinish, kDecCancel};
  switch (Layer()) {
    case kSettingsPanel:
      return kSettingsApply;
    case kUpdatePanel:
      return hidden_.contains(kUpdateDownload) ? 0 : kUpdateDownload;
    case kSupportPanel:
      return kSupportOk;
    default:
      return kButtons[VisiblePage() - 1];
  }
}

void MainWindow::ShowLayer(bool force) {
  const int layer = Layer();
  if (layer == shownLayer_ && !force) return;
  const bool changed = layer != shownLayer_;
  shownLayer_ = layer;
  HWND first = nullptr;
  for (const ControlSpec& placed : MainWindowControls()) {
    if (placed.page == kTopRow || placed.kind == ControlKind::kFieldName) continue;
    const bool shown = placed.page == layer && !hidden_.contains(placed.id);
    ShowWindow(Item(placed.id), shown ? SW_SHOW : SW_HIDE);
    if (shown && !first && (GetWindowLongPtrW(Item(placed.id), GWL_STYLE) & WS_TABSTOP) &&
        IsWindowEnabled(Item(placed.id))) {
      first = Item(placed.id);
    }
  }
  // The wizard buttons show which wizard is in view.
  SendMessageW(Item(kEncryptButton), BM_SETSTATE, VisiblePage() <= 4, 0);
  SendMessageW(Item(kDecryptButton), BM_SETSTATE, VisiblePage() > 4, 0);
  // A panel takes the keyboard to its first control; a page keeps it where it was when it can.
  // A control hidden with the focus leaves it on the window (which is no dialog: it has no
  // WM_NEXTDLGCTL). A window behind others gets it back when it is activated.
  if (GetActiveWindow() == window_) {
    HWND focus = GetFocus();
    if (changed && layer >= kSettingsPanel && first) {
      SetFocus(first);
    } else if (!focus || focus == window_ || !IsWindowVisible(focus)) {
      if (HWND button = DefaultButton() ? Item(DefaultButton()) : first) SetFocus(button);
    }
  }
  // The card behind a panel.
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::SwitchTo(ListKind kind, SwitchOrigin origin) {
  const std::optional<PanelsToHide> hide = wizards_.SwitchTo(kind, origin);
  if (!hide) return;
  panels_.HideFor(*hide);
  PanelsChanged();
}

// ---- WizardView -------------------------------------------------------------------------

void MainWindow::Pump() {
  win32::PumpWaitingMessages([this](MSG& message) { Dispatch(message); });
}

void MainWindow::SetFormEnabled(bool enabled) {
  EnableWindow(window_, enabled);
}

void MainWindow::ShowWizard(ListKind kind) {
  SwitchTo(kind, SwitchOrigin::kProgram);
}

void MainWindow::SetInstruction(ListKind kind, const std::string& text) {
  SetText(InstructionId(kind, 1), text);
}

void MainWindow::SetFilesCount(ListKind kind, const std::string& text) {
  SetText(kind == ListKind::kEncryption ? kEncCount : kDecCount, text);
}

void MainWindow::Warn(const std::string& text, bool systemModal) {
  ShowMessage(window_, text, MB_OK | MB_ICONWARNING | (systemModal ? MB_SYSTEMMODAL : 0));
}

// ---- WizardModelView --------------------------------------------------------------------

void MainWindow::WizardChanged(ListKind wizard) {
  wizard == ListKind::kEncryption ? ShowEncryptionState() : ShowDecryptionState();
  if (wizard == wizards_.Visible()) ShowLayer();
}

void MainWindow::Complain(ListKind wizard, WizardPage step, int message) {
  const int line = step + (wizard == ListKind::kEncryption ? 0 : 4);
  complaining_[line] = true;
  SetText(InstructionId(wizard, step), language_.Str(message));
  SetTimer(window_, kInstructionTimerBase + line, kInstructionMs, nullptr);
}

void MainWindow::RunStarting(ListKind wizard) {
  (wizard == ListKind::kEncryption ? encProgress_ : decProgress_)->Prepare();
  Pump();
}

void MainWindow::ListCleared(ListKind wizard, int countMessage) {
  SetFilesCount(wizard, language_.Str(countMessage));
}

// ---- LanguageView -----------------------------------------------------------------------

void MainWindow::LanguageFilesMissing(const std::string& text) {
  Warn(text, false);
}

void MainWindow::LanguageLoaded(const Language&) {
  ApplyFormTexts();
  RestingInstructions();
  for (auto [kind, message] : {std::pair{ListKind::kEncryption, encryption_.CountMessage()},
                               std::pair{ListKind::kDecryption, decryption_.CountMessage()}}) {
    SetFilesCount(kind, message != 0 ? language_.Str(message)
                                     : FilesCountText(lists_[kind].Count(), language_));
  }
  ShowEncryptionState();
  ShowDecryptionState();
}

// ---- Window messages --------------------------------------------------------------------

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self ? self->Handle(message, wParam, lParam)
              : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST: {
      // The band at the top moves the window, as a caption does.
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(window_, &point);
      if (point.y < Scaled(kHeaderHeight)) return HTCAPTION;
      return HTCLIENT;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      RECT header{0, 0, Scaled(kWidth), Scaled(kHeaderHeight)};
      FillRect(dc, &header, headerBrush_);
      RECT side{0, Scaled(kHeaderHeight), Scaled(kSideWidth), Scaled(kHeight)};
      FillRect(dc, &side, sideBrush_);
      const int iconTop = (Scaled(kHeaderHeight) - Scaled(kBandIconSize)) / 2;
      DrawIconEx(dc, Scaled(kBandIconLeft), iconTop, bandIcon_, Scaled(kBandIconSize),
                 Scaled(kBandIconSize), 0, nullptr, DI_NORMAL);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(255, 255, 255));
      HGDIOBJ old = SelectObject(dc, captionFont_);
      RECT caption{Scaled(kCaptionLeft), 0, Scaled(400), Scaled(kHeaderHeight)};
      DrawTextW(dc, L"Vaultmere", -1, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      SelectObject(dc, old);
      if (panels_.Covered()) {
        // The card of the panel in front.
        HPEN border = CreatePen(PS_SOLID, 1, kCardBorder);
        HGDIOBJ oldPen = SelectObject(dc, border);
        HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
        RoundRect(dc, Scaled(203), Scaled(80), Scaled(777), Scaled(583), Scaled(10), Scaled(10));
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(border);
      }
      // A thin frame, since the system draws none.
      RECT frame{0, 0, Scaled(kWidth), Scaled(kHeight)};
      FrameRect(dc, &frame, headerBrush_);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      HDC dc = HDC(wParam);
      HWND control = HWND(lParam);
      const int id = GetDlgCtrlID(control);
      if (id == kVersion) {
        SetBkColor(dc, kSideColour);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        return LRESULT(sideBrush_);
      }
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      if (auto kind = kinds_.find(id);
          kind != kinds_.end() && kind->second == ControlKind::kFieldLabel) {
        SetTextColor(dc, kFieldLabelColour);
        return LRESULT(GetSysColorBrush(COLOR_WINDOW));
      }
      bool complaint = false;
      for (int n = 1; n <= 8; ++n) {
        const ListKind kind = n <= 4 ? ListKind::kEncryption : ListKind::kDecryption;
        const int step = n <= 4 ? n : n - 4;
        if (step <= 3 && InstructionId(kind, step) == id) complaint = complaining_[n];
      }
      SetTextColor(dc, complaint ? RGB(0xc6, 0x28, 0x28) : GetSysColor(COLOR_WINDOWTEXT));
      return LRESULT(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_DRAWITEM: {
      // The caption buttons: a cross and a dash on the band's colour.
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID == UINT(kSupportEmblem)) {
        DrawEmblem(item);
        return TRUE;
      }
      if (item.CtlID != UINT(kClose) && item.CtlID != UINT(kMinimize)) {
        DrawTopLabel(item);
        return TRUE;
      }
      FillRect(item.hDC, &item.rcItem, headerBrush_);
      if (item.itemState & ODS_SELECTED) {
        RECT pressed = item.rcItem;
        InflateRect(&pressed, -1, -1);
        FrameRect(item.hDC, &pressed, HBRUSH(GetStockObject(WHITE_BRUSH)));
      }
      SetBkMode(item.hDC, TRANSPARENT);
      SetTextColor(item.hDC, RGB(255, 255, 255));
      HGDIOBJ old = SelectObject(item.hDC, captionFont_);
      RECT area = item.rcItem;
      DrawTextW(item.hDC, item.CtlID == UINT(kClose) ? L"\u2715" : L"\u2013", -1, &area,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SelectObject(item.hDC, old);
      if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &area);
      return TRUE;
    }
    case WM_TIMER:
      if (wParam > kInstructionTimerBase && wParam <= kInstructionTimerBase + 8) {
        const int n = int(wParam - kInstructionTimerBase);
        RestLine(n <= 4 ? ListKind::kEncryption : ListKind::kDecryption, n <= 4 ? n : n - 4);
      }
      return 0;
    case WM_COMMAND:
      Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (Notify(*reinterpret_cast<NMHDR*>(lParam), &result)) return result;
      break;
    }
    case kRunTaskMessage: {
      const std::unique_ptr<std::function<void()>> task(
          reinterpret_cast<std::function<void()>*>(lParam));
      (*task)();
      return 0;
    }
    case WM_HSCROLL:
      if (HWND(lParam) == Item(kSettingsPriorityBar)) {
        state_.Settings.SetPriority(int(SendMessageW(HWND(lParam), TBM_GETPOS, 0, 0)));
        return 0;
      }
      break;
    case DM_GETDEFID:
      return DefaultButton() ? MAKELRESULT(DefaultButton(), DC_HASDEFID) : 0;
    case WM_ACTIVATE:
      // The window is no dialog: coming back to the front, it gives the keyboard back to the
      // control that had it, as a dialog does.
      if (LOWORD(wParam) == WA_INACTIVE) {
        lastFocus_ = GetFocus();
      } else {
        const bool usable = lastFocus_ && IsChild(window_, lastFocus_) &&
                            IsWindowEnabled(lastFocus_) && IsWindowVisible(lastFocus_);
        HWND target = usable ? lastFocus_ : nullptr;
        if (!target && DefaultButton()) target = Item(DefaultButton());
        if (target) SetFocus(target);
      }
      return 0;
    case WM_DROPFILES:
      TakeDrop(HDROP(wParam));
      return 0;
    case WM_DPICHANGED: {
      scale_ = HIWORD(wParam) / 96.0;
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      MakeFonts();
      LoadIcons();
      Layout();
      LayoutTopLabels();
      return 0;
    }
    case WM_CLOSE:
      // A run goes on to its end; the window closes then.
      if (state_.Run.InProgress) {
        closeRequested_ = true;
        return 0;
      }
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(exitCode_);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::RunEnded() {
  if (state_.Run.InProgress) return;
  if (endRequested_) {
    exitCode_ = 1;
    PostMessageW(window_, WM_CLOSE, 0, 0);
  } else if (closeRequested_) {
    PostMessageW(window_, WM_CLOSE, 0, 0);
  }
}

void MainWindow::OpenHelp() {
  std::string manual, cause;
  if (!OpenManual(programFolder_, language_.TileCaption(), &manual, &cause)) {
    const std::string text = language_.WindowText(window_text::kManualNotOpened);
    Warn(text + "\n\n" + manual + "\n" + cause, false);
  }
}

void MainWindow::TakeDrop(HDROP drop) {
  std::vector<std::string> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, i, name.data(), UINT(name.size())));
    if (!name.empty()) paths.push_back(platform::ForwardSlashes(platform::WideToUtf8(name)));
  }
  DragFinish(drop);
  const int page = VisiblePage();
  if (state_.Run.InProgress || (page != 1 && page != 5) || paths.empty()) return;
  AddDroppedPaths(page == 1 ? ListKind::kEncryption : ListKind::kDecryption, paths, lists_,
                  language_, *this);
  RefreshLists();
}

}  // namespace vm::win32
