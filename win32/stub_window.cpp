#include "win32/stub_window.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cwctype>

#include "win32/icon_ids.h"
#include "win32/message_pump.h"

namespace vm::win32 {

namespace {

constexpr wchar_t kCaption[] = L"Vaultmere";

// The DPI of the window's monitor where the system reports one per window (Windows 10 1607 and
// later), else the system's.
UINT DpiOf(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpi) {
    if (const UINT dpi = getDpi(hwnd)) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? UINT(dpi) : 96;
}

HFONT MessageFont(UINT dpi, bool bold) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  // The metrics are those of the system DPI; a window on another monitor scales them.
  HDC screen = GetDC(nullptr);
  const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  font.lfHeight =
      MulDiv(font.lfHeight ? font.lfHeight : -12, int(dpi), systemDpi > 0 ? systemDpi : 96);
  if (bold) font.lfWeight = FW_BOLD;
  return CreateFontIndirectW(&font);
}

}  // namespace

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), length, nullptr,
                      nullptr);
  return utf8;
}

std::string NativePath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string InternalPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string WithWindowsLineBreaks(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out += '\n';
  }
  return out;
}

StubWindow::StubWindow(const wchar_t* className, int width, int height)
    : width_(width), height_(height) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &StubWindow::Procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(VM_ICON_PROGRAM));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  windowClass.lpszClassName = className;
  RegisterClassExW(&windowClass);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  hwnd_ =
      CreateWindowExW(WS_EX_CONTROLPARENT, className, kCaption, style, CW_USEDEFAULT, CW_USEDEFAULT,
                      width, height, nullptr, nullptr, windowClass.hInstance, this);
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_,
                             nullptr, windowClass.hInstance, nullptr);
  ApplyDpi(DpiOf(hwnd_));
  // Centred on the primary monitor's work area.
  RECT frame, work;
  GetWindowRect(hwnd_, &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - w) / 2,
               work.top + (work.bottom - work.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

StubWindow::~StubWindow() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
  if (boldFont_) DeleteObject(boldFont_);
}

HWND StubWindow::Add(const wchar_t* controlClass, int id, DWORD style, Box box, DWORD exStyle) {
  HWND control =
      CreateWindowExW(exStyle, controlClass, L"", WS_CHILD | style, Scale(box.x), Scale(box.y),
                      Scale(box.w), Scale(box.h), hwnd_, reinterpret_cast<HMENU>(INT_PTR(id)),
                      GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, WPARAM(font_), FALSE);
  placed_.push_back({id, box, false});
  return control;
}

HWND StubWindow::AddLabel(int id, DWORD style, Box box, bool bold) {
  HWND label = Add(WC_STATICW, id, style, box);
  if (bold) SetBold(id, true);
  return label;
}

void StubWindow::SetBold(int id, bool bold) {
  for (Placed& p : placed_) {
    if (p.id != id || p.bold == bold) continue;
    p.bold = bold;
    SendMessageW(Control(id), WM_SETFONT, WPARAM(bold ? boldFont_ : font_), TRUE);
  }
}

void StubWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  HFONT oldFont = font_, oldBold = boldFont_;
  font_ = MessageFont(dpi, false);
  boldFont_ = MessageFont(dpi, true);
  RECT frame{0, 0, Scale(width_), Scale(height_)};
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (const Placed& p : placed_) {
    HWND control = Control(p.id);
    SetWindowPos(control, nullptr, Scale(p.box.x), Scale(p.box.y), Scale(p.box.w), Scale(p.box.h),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT, WPARAM(p.bold ? boldFont_ : font_), TRUE);
  }
  if (oldFont) DeleteObject(oldFont);
  if (oldBold) DeleteObject(oldBold);
}

void StubWindow::SetText(int id, const std::string& utf8) {
  const std::wstring text = Wide(utf8);
  wchar_t current[1024];
  const int length = GetWindowTextW(Control(id), current, 1024);
  // Unchanged texts are left alone: no flicker, and the caret of an edit field stays.
  if (text.size() < 1023 && text == std::wstring_view(current, size_t(length))) return;
  SetWindowTextW(Control(id), text.c_str());
}

std::string StubWindow::Text(int id) const {
  HWND control = Control(id);
  std::wstring text(size_t(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(control, text.data(), int(text.size()))));
  return Utf8(text);
}

void StubWindow::SetVisible(int id, bool visible) {
  HWND control = Control(id);
  if (bool(IsWindowVisible(control)) != visible) ShowWindow(control, visible ? SW_SHOW : SW_HIDE);
}

void StubWindow::SetEnabled(int id, bool enabled) {
  HWND control = Control(id);
  if (bool(IsWindowEnabled(control)) != enabled) EnableWindow(control, enabled);
}

void StubWindow::SetChecked(int id, bool checked) {
  SendMessageW(Control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool StubWindow::Checked(int id) const {
  return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void StubWindow::SetDefaultButton(int id) {
  if (defaultButton_ == id) return;
  if (defaultButton_) {
    SendMessageW(Control(defaultButton_), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  defaultButton_ = id;
  SendMessageW(Control(id), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void StubWindow::SetTextsWithAccessKeys(const std::vector<int>& ids,
                                        const std::vector<std::string>& texts) {
  std::wstring used;
  for (size_t i = 0; i < ids.size() && i < texts.size(); ++i) {
    const std::wstring text = Wide(texts[i]);
    std::wstring marked;
    bool keyed = false;
    for (wchar_t c : text) {
      if (c == L'&') {
        marked += L"&&";
        continue;
      }
      const wchar_t key = wchar_t(std::towlower(wint_t(c)));
      if (!keyed && std::iswalpha(wint_t(c)) && used.find(key) == std::wstring::npos) {
        marked += L'&';
        used += key;
        keyed = true;
      }
      marked += c;
    }
    SetText(ids[i], Utf8(marked));
  }
}

void StubWindow::SetTooltip(int id, const std::string& utf8) {
  std::wstring text = Wide(utf8);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = hwnd_;
  tool.uId = UINT_PTR(Control(id));
  tool.lpszText = text.data();
  SendMessageW(tooltip_, TTM_DELTOOLW, 0, LPARAM(&tool));
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, LPARAM(&tool));
}

void StubWindow::ShowWarning(const std::string& utf8) {
  MessageBoxW(hwnd_, Wide(WithWindowsLineBreaks(utf8)).c_str(), kCaption, MB_OK | MB_ICONWARNING);
}

bool StubWindow::AskOkCancel(const std::string& utf8) {
  return MessageBoxW(hwnd_, Wide(WithWindowsLineBreaks(utf8)).c_str(), kCaption,
                     MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

namespace {

int CALLBACK StartAt(HWND dialog, UINT message, LPARAM, LPARAM start) {
  if (message == BFFM_INITIALIZED) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, start);
  return 0;
}

}  // namespace

std::optional<std::string> StubWindow::ChooseFolder(const std::string& title,
                                                    const std::string& start) {
  const std::wstring wideTitle = Wide(title);
  const std::wstring wideStart = Wide(NativePath(start));
  BROWSEINFOW browse{};
  browse.hwndOwner = hwnd_;
  browse.lpszTitle = wideTitle.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  browse.lpfn = &StartAt;
  browse.lParam = LPARAM(wideStart.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (!chosen) return std::nullopt;
  std::wstring path(32768, L'\0');
  const bool ok = SHGetPathFromIDListEx(chosen, path.data(), DWORD(path.size()), GPFIDL_DEFAULT);
  CoTaskMemFree(chosen);
  if (!ok) return std::nullopt;
  path.resize(wcslen(path.c_str()));
  return InternalPath(Utf8(path));
}

void StubWindow::KeepFocusOnAControl() {
  HWND focus = GetFocus();
  if (GetActiveWindow() != hwnd_ || (focus && focus != hwnd_ && IsWindowEnabled(focus))) return;
  HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
  SetFocus(first && IsWindowEnabled(first) ? first : hwnd_);
}

bool StubWindow::Dispatch(MSG& message) {
  if (IsDialogMessageW(hwnd_, &message)) return true;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return message.message != WM_QUIT;
}

void StubWindow::Pump() {
  win32::PumpWaitingMessages([this](MSG& message) { Dispatch(message); });
}

int StubWindow::Run() {
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
  return 0;
}

void StubWindow::End() {
  ended_ = true;
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

COLORREF StubWindow::TextColor(int) const {
  return GetSysColor(COLOR_WINDOWTEXT);
}

LRESULT StubWindow::OnNotify(NMHDR*) {
  return 0;
}

LRESULT StubWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case DM_GETDEFID:
      return defaultButton_ ? MAKELRESULT(defaultButton_, DC_HASDEFID) : 0;
    case WM_ACTIVATE:
      // The window is no dialog: coming back to the front, it gives the keyboard back to the
      // control that had it, as a dialog does.
      if (LOWORD(wParam) == WA_INACTIVE) {
        lastFocus_ = GetFocus();
      } else if (lastFocus_ && IsChild(hwnd_, lastFocus_) && IsWindowEnabled(lastFocus_) &&
                 IsWindowVisible(lastFocus_)) {
        SetFocus(lastFocus_);
      } else {
        KeepFocusOnAControl();
      }
      return 0;
    case WM_CTLCOLORSTATIC: {
      // Labels on the window's own background.
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetTextColor(dc, TextColor(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))));
      return LRESULT(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyDpi(HIWORD(wParam));
      return 0;
    }
    case WM_CLOSE:
      if (ended_ || AllowClose()) End();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK StubWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<StubWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(self));
  }
  auto* self = reinterpret_cast<StubWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

}  // namespace vm::win32
