#include "win32/window/tests/window_under_test.h"

#include <zlib.h>

#include <cstdio>
#include <thread>

#include "win32/window/control_ids.h"

namespace vm::win32::testing {

namespace {

struct Search {
  DWORD process;
  const wchar_t* type;
  std::vector<HWND> found;
};

// The visible top-level windows of class `type` that belong to `process`.
std::vector<HWND> WindowsOf(DWORD process, const wchar_t* type) {
  Search search{process, type, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (owner == s.process && wcscmp(name, s.type) == 0 && IsWindowVisible(window)) {
          s.found.push_back(window);
        }
        return TRUE;
      },
      LPARAM(&search));
  return search.found;
}

std::string TextOf(HWND control) {
  std::wstring text(size_t(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(size_t(SendMessageW(control, WM_GETTEXT, text.size(), LPARAM(text.data()))));
  return Utf8(text);
}

void PutBig32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xff);
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
  PutBig32(png, uint32_t(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  PutBig32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

}  // namespace

std::string Utf8(const std::wstring& text) {
  std::string out(size_t(WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                             nullptr, nullptr)),
                  '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), int(out.size()),
                      nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& text) {
  std::wstring out(
      size_t(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), int(out.size()));
  return out;
}

WindowUnderTest::WindowUnderTest(const std::wstring& program, const std::wstring& arguments) {
  std::wstring line = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process_)) {
    std::fprintf(stderr, "cannot start the window: error %lu\n", GetLastError());
    return;
  }
  WaitFor([this] {
    auto windows = WindowsOf(process_.dwProcessId, main_window::kWindowClass);
    if (!windows.empty()) window_ = windows.front();
    return window_ != nullptr;
  });
}

WindowUnderTest::~WindowUnderTest() {
  if (!process_.hProcess) return;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, 10000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

bool WindowUnderTest::Checked(int id) const {
  return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string WindowUnderTest::Text(int id) const {
  return TextOf(Control(id));
}

int WindowUnderTest::Rows(int listId) const {
  return int(SendMessageW(Control(listId), 0x1004 /* LVM_GETITEMCOUNT */, 0, 0));
}

void WindowUnderTest::SetText(int id, const std::string& text) {
  const std::wstring wide = Wide(text);
  SendMessageW(Control(id), WM_SETTEXT, 0, LPARAM(wide.c_str()));
}

void WindowUnderTest::Click(int id) {
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(Control(id)));
}

void WindowUnderTest::Close() {
  PostMessageW(window_, WM_CLOSE, 0, 0);
}

void WindowUnderTest::AnswerMessageBoxes() {
  for (HWND box : WindowsOf(process_.dwProcessId, L"#32770")) {
    messages_.push_back(TextOf(GetDlgItem(box, 0xFFFF)));
    // OK where there is one; a question is answered Yes.
    PostMessageW(box, WM_COMMAND, GetDlgItem(box, IDOK) ? IDOK : IDYES, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
}

bool WindowUnderTest::WaitFor(const std::function<bool()>& condition,
                              std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    AnswerMessageBoxes();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

DWORD WindowUnderTest::WaitForExit(std::chrono::milliseconds timeout) {
  DWORD code = STILL_ACTIVE;
  WaitFor([&] { return GetExitCodeProcess(process_.hProcess, &code) && code != STILL_ACTIVE; },
          timeout);
  return code;
}

void WindowUnderTest::SavePicture(const std::wstring& pngPath) const {
  RECT frame;
  GetWindowRect(window_, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetForegroundWindow(window_);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
  SelectObject(memory, old);
  // Rows of RGB behind a filter byte 0, deflated: the smallest valid PNG.
  std::string raw;
  const auto* pixels = static_cast<const unsigned char*>(bits);
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
      raw += char(p[2]);
      raw += char(p[1]);
      raw += char(p[0]);
    }
  }
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
           reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
  packed.resize(packedSize);
  std::string header;
  PutBig32(header, uint32_t(width));
  PutBig32(header, uint32_t(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", "");
  if (FILE* file = _wfopen(pngPath.c_str(), L"wb")) {
    fwrite(png.data(), 1, png.size(), file);
    fclose(file);
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

}  // namespace vm::win32::testing
