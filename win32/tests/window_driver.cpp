#include "win32/tests/window_driver.h"

#include <commctrl.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "win32/stub_window.h"

namespace vm::win32::testing {

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kMessageBoxClass[] = L"#32770";

struct Search {
  DWORD process;
  const wchar_t* windowClass;
  HWND found = nullptr;
};

BOOL CALLBACK FindOwnWindow(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  wchar_t name[256];
  if (process == search->process && IsWindowVisible(hwnd) && GetClassNameW(hwnd, name, 256) &&
      wcscmp(name, search->windowClass) == 0) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND FindWindowOf(DWORD process, const wchar_t* windowClass) {
  Search search{process, windowClass};
  EnumWindows(&FindOwnWindow, LPARAM(&search));
  return search.found;
}

// The environment block of this process with `changes` applied.
std::wstring EnvironmentWith(const std::map<std::string, std::string>& changes) {
  std::map<std::wstring, std::wstring> variables;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* at = block; *at; at += wcslen(at) + 1) {
    const std::wstring entry = at;
    const size_t equals = entry.find(L'=', 1);
    if (equals != std::wstring::npos) variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  FreeEnvironmentStringsW(block);
  for (const auto& [name, value] : changes) variables[Wide(name)] = Wide(value);
  std::wstring result;
  for (const auto& [name, value] : variables) result += name + L"=" + value + L'\0';
  return result + L'\0';
}

void AppendChunk(std::string& png, const char* type, const std::string& data) {
  auto be32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png += char((v >> shift) & 0xFF);
  };
  be32(uint32_t(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

}  // namespace

WindowDriver::WindowDriver(const std::string& program, const wchar_t* windowClass,
                           const std::map<std::string, std::string>& environment,
                           const std::string& arguments) {
  std::wstring commandLine = L"\"" + Wide(NativePath(program)) + L"\"";
  if (!arguments.empty()) commandLine += L" " + Wide(arguments);
  std::wstring block = EnvironmentWith(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup, &process_)) {
    throw std::runtime_error("cannot start " + program + ": error " +
                             std::to_string(GetLastError()));
  }
  WaitForInputIdle(process_.hProcess, 20000);
  // A program that shows a message box instead, or ends at once, has no window to wait for.
  WaitFor([&] {
    window_ = FindWindowOf(process_.dwProcessId, windowClass);
    return window_ || FindWindowOf(process_.dwProcessId, kMessageBoxClass) ||
           WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0;
  });
}

WindowDriver::WindowDriver(HWND window) : window_(window) {
  GetWindowThreadProcessId(window, &process_.dwProcessId);
  process_.hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                                      PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE |
                                      PROCESS_TERMINATE,
                                  FALSE, process_.dwProcessId);
}

WindowDriver::~WindowDriver() {
  if (process_.hProcess) {
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, 10000);
    }
    CloseHandle(process_.hProcess);
  }
  if (process_.hThread) CloseHandle(process_.hThread);
}

bool WindowDriver::Checked(int id) const {
  return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string WindowDriver::Text(HWND control) {
  // With a timeout, so that a hung program fails the test instead of stopping it.
  DWORD_PTR length = 0;
  SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
  std::wstring text(size_t(length) + 1, L'\0');
  if (!SendMessageTimeoutW(control, WM_GETTEXT, text.size(), LPARAM(text.data()), SMTO_ABORTIFHUNG,
                           5000, &length))
    length = 0;
  text.resize(size_t(length));
  return Utf8(text);
}

std::string WindowDriver::Text(int id) const {
  return Text(Control(id));
}

void WindowDriver::Type(int id, const std::string& text) {
  HWND control = Control(id);
  for (wchar_t c : Wide(text)) SendMessageW(control, WM_CHAR, WPARAM(c), 1);
}

void WindowDriver::Retype(int id, const std::string& text) {
  HWND control = Control(id);
  SendMessageW(control, EM_SETSEL, 0, -1);
  SendMessageW(control, WM_CHAR, VK_BACK, 1);
  Type(id, text);
}

void WindowDriver::Click(int id) {
  PostMessageW(Control(id), BM_CLICK, 0, 0);
}

void WindowDriver::PressKey(int id, WPARAM key) {
  HWND control = Control(id);
  SetForegroundWindow(window_);
  PostMessageW(control, WM_KEYDOWN, key, 1);
  PostMessageW(control, WM_KEYUP, key, LPARAM(0xC0000001));
}

void WindowDriver::ChooseMenuItem(int id) {
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void WindowDriver::Close() {
  PostMessageW(window_, WM_CLOSE, 0, 0);
}

int WindowDriver::RowCount(int listId) const {
  return int(SendMessageW(Control(listId), LVM_GETITEMCOUNT, 0, 0));
}

bool WindowDriver::RowChecked(int listId, int row) const {
  const auto state =
      SendMessageW(Control(listId), LVM_GETITEMSTATE, WPARAM(row), LVIS_STATEIMAGEMASK);
  return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

template <typename T>
std::string WindowDriver::TextFromList(int listId, UINT message, WPARAM wParam, T item) const {
  // The list writes the text into memory of its own process.
  constexpr size_t kChars = 1024;
  const size_t size = sizeof(T) + kChars * sizeof(wchar_t);
  auto* remote = static_cast<char*>(
      VirtualAllocEx(process_.hProcess, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  item.cchTextMax = int(kChars);
  item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(T));
  WriteProcessMemory(process_.hProcess, remote, &item, sizeof item, nullptr);
  std::wstring text(kChars, L'\0');
  if (SendMessageW(Control(listId), message, wParam, LPARAM(remote)))
    ReadProcessMemory(process_.hProcess, remote + sizeof(T), text.data(),
                      text.size() * sizeof(wchar_t), nullptr);
  VirtualFreeEx(process_.hProcess, remote, 0, MEM_RELEASE);
  text.resize(wcsnlen(text.c_str(), kChars));
  return Utf8(text);
}

std::string WindowDriver::RowText(int listId, int row, int column) const {
  LVITEMW item{};
  item.iSubItem = column;
  return TextFromList(listId, LVM_GETITEMTEXTW, WPARAM(row), item);
}

std::string WindowDriver::ColumnText(int listId, int column) const {
  LVCOLUMNW heading{};
  heading.mask = LVCF_TEXT;
  return TextFromList(listId, LVM_GETCOLUMNW, WPARAM(column), heading);
}

bool WindowDriver::WaitFor(const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::optional<MessageBoxSeen> WindowDriver::WaitForMessageBox(
    std::chrono::milliseconds timeout) const {
  HWND dialog = nullptr;
  const auto shown = [&] {
    return (dialog = FindWindowOf(process_.dwProcessId, kMessageBoxClass)) != nullptr;
  };
  if (!WaitFor(shown, timeout)) return std::nullopt;
  // The message is the box's static text of ID 0xFFFF.
  MessageBoxSeen box{dialog, Text(GetDlgItem(dialog, 0xFFFF))};
  return box;
}

void WindowDriver::Answer(const MessageBoxSeen& box, int button) {
  PostMessageW(GetDlgItem(box.dialog, button), BM_CLICK, 0, 0);
  WaitFor([&] { return !IsWindow(box.dialog); });
}

std::optional<DWORD> WindowDriver::WaitForExit(std::chrono::milliseconds timeout) {
  if (WaitForSingleObject(process_.hProcess, DWORD(timeout.count())) != WAIT_OBJECT_0)
    return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

void WindowDriver::SavePicture(const std::string& pngPath, HWND window) const {
  if (!window) window = window_;
  // Above the windows of other tests for the moment of the picture, and done painting.
  HoldAbove(window);
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::this_thread::sleep_for(400ms);
  SaveScreenPart(window, pngPath);
  LetDown(window);
}

bool WindowDriver::SavePictureWhen(const std::function<bool()>& state, const std::string& pngPath) {
  HoldAbove(window_);
  const auto end = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (!state()) {
      std::this_thread::sleep_for(1ms);
      continue;
    }
    // The window's thread answers between two steps of its work, and draws what it shows
    // before it turns back to the work: twice answered, it has drawn the state at least once.
    for (int round = 0; round < 2; ++round)
      SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    if (state()) break;
  }
  SuspendThread(process_.hThread);
  SaveScreenPart(window_, pngPath);
  // Moved only once its thread runs again, which answers for it.
  ResumeThread(process_.hThread);
  LetDown(window_);
  return true;
}

void WindowDriver::HoldAbove(HWND window) {
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetForegroundWindow(window);
}

void WindowDriver::LetDown(HWND window) {
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WindowDriver::SaveScreenPart(HWND window, const std::string& pngPath) {
  // The client area: the frame and caption are the window manager's, and a virtual display
  // has none to draw them.
  RECT frame;
  GetClientRect(window, &frame);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&frame), 2);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
  GdiFlush();
  // Rows of RGB, each after a filter byte of 0.
  std::string raw;
  const auto* pixels = static_cast<const uint8_t*>(bits);
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = pixels + (size_t(y) * width + x) * 4;
      raw += char(p[2]);
      raw += char(p[1]);
      raw += char(p[0]);
    }
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  uLongf packedSize = compressBound(uLong(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9);
  packed.resize(packedSize);
  std::string header;
  for (uint32_t v : {uint32_t(width), uint32_t(height)})
    for (int shift = 24; shift >= 0; shift -= 8) header += char((v >> shift) & 0xFF);
  header += std::string("\x08\x02\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", "");
  FILE* out = _wfopen(Wide(pngPath).c_str(), L"wb");
  if (!out) return;
  fwrite(png.data(), 1, png.size(), out);
  fclose(out);
}

}  // namespace vm::win32::testing
