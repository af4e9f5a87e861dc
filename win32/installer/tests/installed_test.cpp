// The installed programs as the shell meets them, run by installer_test.sh between the silent
// install and the uninstall: the icons that the shell shows for the programs and for ".vma"
// files and the one in the window's band, the Explorer command called through COM as Explorer
// calls it, which must start the installed window with exactly the selected paths, and a
// container opened as by a double click.
#include <windows.h>
// The shell headers build on windows.h.
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "shellext/windows/server_state.h"
#include "win32/icon_ids.h"
#include "win32/stub_window.h"
#include "win32/tests/window_driver.h"
#include "win32/window/control_ids.h"

namespace {

using namespace std::chrono_literals;
using vm::win32::main_window::kDecList;
using vm::win32::main_window::kEncList;
using vm::win32::Utf8;
using vm::win32::main_window::kWindowClass;
using vm::win32::testing::WindowDriver;

constexpr wchar_t kSettingsKey[] = L"Software\\Quillon\\Vaultmere";

std::wstring RegistryText(HKEY root, const wchar_t* key, const wchar_t* value) {
  wchar_t text[2048] = L"";
  DWORD size = sizeof text;
  if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
    return L"";
  }
  return text;
}

std::wstring Setting(const wchar_t* value) {
  return RegistryText(HKEY_CURRENT_USER, kSettingsKey, value);
}

std::wstring UpperLongPath(const std::wstring& path) {
  wchar_t text[2048] = L"";
  const DWORD length = GetLongPathNameW(path.c_str(), text, 2048);
  std::wstring result = length ? std::wstring(text, length) : path;
  CharUpperW(result.data());
  return result;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

// ---- Icons --------------------------------------------------------------------------------

// The pixels of `icon` drawn at `size` on `background` (0x00RRGGBB, as a DIB holds them).
std::vector<DWORD> Pixels(HICON icon, int size, COLORREF background = RGB(255, 255, 255)) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, size, size};
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  GdiFlush();
  const auto* first = static_cast<const DWORD*>(bits);
  std::vector<DWORD> pixels(first, first + size * size);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// The icon resource `id` of the program file `path` at `size` (the shell's large size unless
// given) drawn on `background`, as pixels.
std::vector<DWORD> ResourceIcon(const std::wstring& path, int id, int size = 0,
                                COLORREF background = RGB(255, 255, 255)) {
  if (size == 0) size = GetSystemMetrics(SM_CXICON);
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return {};
  HICON icon = static_cast<HICON>(
      LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  std::vector<DWORD> pixels = icon ? Pixels(icon, size, background) : std::vector<DWORD>();
  if (icon) DestroyIcon(icon);
  FreeLibrary(module);
  return pixels;
}

// What the shell shows for an icon location "path[,index]" (the form of DefaultIcon and
// DisplayIcon values), as pixels; empty when it finds no icon there.
std::vector<DWORD> ShellIcon(const std::wstring& location) {
  std::wstring path = location;
  int index = 0;
  const size_t comma = path.find_last_of(L',');
  if (comma != std::wstring::npos && comma + 1 < path.size() &&
      path.find_first_not_of(L"-0123456789", comma + 1) == std::wstring::npos) {
    index = std::stoi(path.substr(comma + 1));
    path.resize(comma);
  }
  if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') {
    path = path.substr(1, path.size() - 2);
  }
  HICON large = nullptr;
  if (ExtractIconExW(path.c_str(), index, &large, nullptr, 1) == 0 || !large) return {};
  std::vector<DWORD> pixels = Pixels(large, GetSystemMetrics(SM_CXICON));
  DestroyIcon(large);
  return pixels;
}

// The path of the program file of process `id`, in upper case and its long form.
std::wstring ImageOf(DWORD id) {
  std::wstring path;
  if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id)) {
    wchar_t image[2048] = L"";
    DWORD length = 2048;
    if (QueryFullProcessImageNameW(process, 0, image, &length)) {
      path = UpperLongPath(std::wstring(image, length));
    }
    CloseHandle(process);
  }
  return path;
}

class InstalledProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = Setting(L"ApplicationPath");
    ASSERT_FALSE(program_.empty()) << "the installer wrote no ApplicationPath";
    folder_ = program_.substr(0, program_.find_last_of(L'\\') + 1);
  }
  // No installed window outlives its test, even one that the test never found.
  void TearDown() override {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
      if (ImageOf(entry.th32ProcessID) != UpperLongPath(program_)) continue;
      if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID)) {
        TerminateProcess(process, 99);
        CloseHandle(process);
      }
    }
    CloseHandle(snapshot);
  }
  std::wstring program_;  // the installed vaultmere.exe
  std::wstring folder_;   // its folder, with a trailing backslash
};

TEST_F(InstalledProgramsTest, TheShellShowsTheProgramIconForTheProgramsAndTheFileIconForVma) {
  const std::vector<DWORD> programIcon = ResourceIcon(program_, VM_ICON_PROGRAM);
  const std::vector<DWORD> fileIcon = ResourceIcon(program_, VM_ICON_DOCUMENT);
  ASSERT_FALSE(programIcon.empty());
  ASSERT_FALSE(fileIcon.empty());
  ASSERT_NE(programIcon, fileIcon);

  const std::wstring fileType = RegistryText(HKEY_CLASSES_ROOT, L".vma", nullptr);
  const struct {
    const char* what;
    std::wstring location;
    const std::vector<DWORD>& expected;
  } cases[] = {
      {".vma files (DefaultIcon)",
       RegistryText(HKEY_CLASSES_ROOT, (fileType + L"\\DefaultIcon").c_str(), nullptr), fileIcon},
      {"the uninstall entry (DisplayIcon)",
       RegistryText(HKEY_LOCAL_MACHINE,
                    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vaultmere",
                    L"DisplayIcon"),
       programIcon},
      {"vaultmere.exe", program_, programIcon},
      {"vaultmereSFX.exe", folder_ + L"vaultmereSFX.exe", programIcon},
      {"bundleSFX.exe", folder_ + L"bundleSFX.exe", programIcon},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + Utf8(c.location));
    ASSERT_FALSE(c.location.empty());
    EXPECT_TRUE(ShellIcon(c.location) == c.expected);
  }
}

// ---- The installed window -----------------------------------------------------------------

// The visible main windows of the program file `program`.
std::set<HWND> MainWindowsOf(const std::wstring& program) {
  struct Search {
    std::wstring program;
    std::set<HWND> found;
  } search{UpperLongPath(program), {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        wchar_t name[64] = L"";
        GetClassNameW(window, name, 64);
        if (wcscmp(name, kWindowClass) != 0 || !IsWindowVisible(window)) return TRUE;
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        if (ImageOf(id) == s.program) s.found.insert(window);
        return TRUE;
      },
      LPARAM(&search));
  return search.found;
}

// The first main window of `program` that is not among `before`, waited for; nullptr when none
// comes.
HWND NewMainWindowOf(const std::wstring& program, const std::set<HWND>& before) {
  HWND found = nullptr;
  WaitFor(
      [&] {
        for (HWND window : MainWindowsOf(program)) {
          if (!before.count(window)) found = window;
        }
        return found != nullptr;
      },
      60s);
  return found;
}

// The rows of the list `id` as "name|folder", sorted.
std::vector<std::string> Rows(const WindowDriver& window, int id) {
  std::vector<std::string> rows;
  for (int row = 0; row < window.RowCount(id); ++row) {
    rows.push_back(window.RowText(id, row, 0) + "|" + window.RowText(id, row, 1));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The pixels of the area of `size` x `size` at `left`, `top` of the window as the screen shows
// them.
std::vector<DWORD> OnScreen(HWND window, int left, int top, int size) {
  SetForegroundWindow(window);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  std::this_thread::sleep_for(400ms);
  POINT origin{left, top};
  ClientToScreen(window, &origin);
  HDC screen = GetDC(nullptr);
  std::vector<DWORD> pixels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const COLORREF c = GetPixel(screen, origin.x + x, origin.y + y);
      pixels.push_back(DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c));
    }
  }
  ReleaseDC(nullptr, screen);
  return pixels;
}

TEST_F(InstalledProgramsTest, TheWindowShowsTheProgramIconInItsCaption) {
  WindowDriver window(Utf8(program_), kWindowClass);
  ASSERT_TRUE(window.window());
  // The program icon at the left end of the band at the top, which stands for the caption, as
  // the program file holds it. (The icons that the window sets for the task bar cannot be read
  // from here: Wine answers no WM_GETICON of another process.)
  constexpr int kLeft = 12, kTop = 11, kSize = 24;
  const std::vector<DWORD> expected =
      ResourceIcon(program_, VM_ICON_PROGRAM, kSize, RGB(0x1f, 0x4e, 0x79));
  const std::vector<DWORD> shown = OnScreen(window.window(), kLeft, kTop, kSize);
  ASSERT_EQ(shown.size(), expected.size());
  int differing = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(int(shown[i] >> shift & 0xff) - int(expected[i] >> shift & 0xff)) > 12) {
        ++differing;
        break;
      }
    }
  }
  EXPECT_LE(differing, kSize) << "the band does not show the program icon";
  window.Close();
  EXPECT_EQ(window.WaitForExit(), 0u);
  // Each start records where the program is, for the Explorer menu: in the system's form, as
  // the installer wrote it.
  EXPECT_EQ(Utf8(Setting(L"ApplicationPath")), Utf8(program_));
}

// ---- The Explorer command -----------------------------------------------------------------

// The classes that Explorer asks for the context menu of `shellClass` ("*" for every file,
// "Directory" for folders): the default values of the keys below its ContextMenuHandlers.
std::vector<std::wstring> MenuHandlersOf(const std::wstring& shellClass) {
  const std::wstring handlers = shellClass + L"\\shellex\\ContextMenuHandlers";
  std::vector<std::wstring> classes;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, handlers.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return classes;
  }
  wchar_t name[256];
  for (DWORD i = 0, length = 256; RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr,
                                                nullptr) == ERROR_SUCCESS;
       ++i, length = 256) {
    classes.push_back(RegistryText(HKEY_CLASSES_ROOT, (handlers + L"\\" + name).c_str(), nullptr));
  }
  RegCloseKey(key);
  return classes;
}

// The shell's own data object for `names` in `folder`, as Explorer hands a selection to a
// context-menu handler.
IDataObject* ShellSelection(const std::wstring& folder, const std::vector<std::wstring>& names) {
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
  PIDLIST_RELATIVE folderItem = nullptr;
  IShellFolder* parent = nullptr;
  std::wstring folderName = folder;
  desktop->ParseDisplayName(nullptr, nullptr, folderName.data(), nullptr, &folderItem, nullptr);
  if (folderItem) {
    desktop->BindToObject(folderItem, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&parent));
    CoTaskMemFree(folderItem);
  }
  desktop->Release();
  if (!parent) return nullptr;
  std::vector<PCUITEMID_CHILD> items;
  for (std::wstring name : names) {
    PIDLIST_RELATIVE item = nullptr;
    if (SUCCEEDED(parent->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &item,
                                           nullptr))) {
      items.push_back(reinterpret_cast<PCUITEMID_CHILD>(item));
    }
  }
  IDataObject* data = nullptr;
  if (items.size() == names.size()) {
    parent->GetUIObjectOf(nullptr, UINT(items.size()), items.data(), IID_IDataObject, nullptr,
                          reinterpret_cast<void**>(&data));
  }
  for (PCUITEMID_CHILD item : items) CoTaskMemFree(const_cast<ITEMIDLIST*>(item));
  parent->Release();
  return data;
}

void WriteFile(const std::wstring& path, const char* text) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, text, DWORD(strlen(text)), &written, nullptr);
  CloseHandle(file);
}

class ExplorerCommandTest : public InstalledProgramsTest {
 protected:
  void SetUp() override {
    InstalledProgramsTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    selected_ = std::wstring(temp) + L"vm-explorer-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(selected_.c_str(), nullptr);
    // The folder as the shell names it: in its long form.
    wchar_t longName[2048] = L"";
    GetLongPathNameW(selected_.c_str(), longName, 2048);
    selected_ = longName;
    selected_ += L"\\";
  }
  void TearDown() override {
    InstalledProgramsTest::TearDown();
    SHFILEOPSTRUCTW removal{};
    std::wstring from = selected_ + L'\0';
    removal.wFunc = FO_DELETE;
    removal.pFrom = from.c_str();
    removal.fFlags = FOF_NO_UI;
    SHFileOperationW(&removal);
    CoUninitialize();
  }
  std::wstring selected_;  // the folder of the selected items, with a trailing backslash
};

TEST_F(ExplorerCommandTest, StartsTheInstalledWindowWithExactlyTheSelectedPaths) {
  // A plain file, a folder and a file named with blanks and letters beyond ASCII and Latin-1;
  // a container last, so that the decryption wizard is in view.
  const std::wstring oddName = L"Bericht M\u00e4rz \u03a9 \u2603.txt";
  const std::wstring folderName = L"Ordner mit Blank";
  WriteFile(selected_ + L"plain.txt", "plain");
  CreateDirectoryW((selected_ + folderName).c_str(), nullptr);
  WriteFile(selected_ + folderName + L"\\inner.txt", "inner");
  WriteFile(selected_ + oddName, "odd");
  WriteFile(selected_ + L"sealed.vma", "not even a container: the list takes it by its name");

  // Explorer finds the handler among those of every file and of folders.
  for (const wchar_t* shellClass : {L"*", L"Directory"}) {
    const std::vector<std::wstring> handlers = MenuHandlersOf(shellClass);
    EXPECT_TRUE(std::find(handlers.begin(), handlers.end(),
                          vm::shellext::kContextMenuHandlerClsidText) != handlers.end())
        << "not among the menu handlers of " << Utf8(shellClass);
  }
  IShellExtInit* init = nullptr;
  ASSERT_EQ(CoCreateInstance(vm::shellext::kContextMenuHandlerClsid, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IShellExtInit, reinterpret_cast<void**>(&init)),
            S_OK);
  // COM found the installed library through the registry: the object's code is the library's.
  HMODULE library = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      *reinterpret_cast<LPCWSTR*>(init), &library);
  ASSERT_TRUE(library);
  wchar_t libraryPath[2048] = L"";
  GetModuleFileNameW(library, libraryPath, 2048);
  EXPECT_EQ(UpperLongPath(libraryPath), UpperLongPath(folder_ + L"x64\\Vaultmere.dll"));

  IDataObject* selection =
      ShellSelection(selected_, {L"plain.txt", folderName, oddName, L"sealed.vma"});
  ASSERT_TRUE(selection);
  EXPECT_EQ(init->Initialize(nullptr, selection, nullptr), S_OK);
  selection->Release();
  IContextMenu* menu = nullptr;
  ASSERT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
  init->Release();

  // The menu's texts are those that the installer (and each language load) wrote.
  constexpr UINT kFirst = 0x7000;
  HMENU popup = CreatePopupMenu();
  EXPECT_EQ(menu->QueryContextMenu(popup, 0, kFirst, 0x7FFF, CMF_NORMAL), MAKE_HRESULT(0, 0, 1));
  wchar_t caption[256] = L"";
  GetMenuStringW(popup, 0, caption, 256, MF_BYPOSITION);
  EXPECT_FALSE(Setting(L"ShellLangStr1").empty());
  EXPECT_EQ(Utf8(caption), Utf8(Setting(L"ShellLangStr1")));
  EXPECT_EQ(GetMenuItemID(popup, 0), kFirst);
  DestroyMenu(popup);
  wchar_t help[256] = L"";
  EXPECT_EQ(menu->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(help), 256),
            S_OK);
  EXPECT_EQ(Utf8(help), Utf8(Setting(L"ShellLangStr2")));

  // The user chooses the command: Explorer names it by its offset, with wide texts.
  const std::set<HWND> before = MainWindowsOf(program_);
  CMINVOKECOMMANDINFOEX invoke{};
  invoke.cbSize = sizeof invoke;
  invoke.fMask = CMIC_MASK_UNICODE;
  invoke.lpVerb = MAKEINTRESOURCEA(0);
  invoke.lpVerbW = MAKEINTRESOURCEW(0);
  invoke.nShow = SW_SHOWNORMAL;
  EXPECT_EQ(menu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&invoke)), S_OK);
  menu->Release();

  HWND started = NewMainWindowOf(program_, before);
  ASSERT_TRUE(started) << "the installed window did not start";
  WindowDriver window(started);
  const std::vector<std::string> encryption = {
      Utf8(oddName + L"|" + selected_),
      Utf8(L"inner.txt|" + selected_ + folderName + L"\\"),
      Utf8(L"plain.txt|" + selected_),
  };
  const std::vector<std::string> decryption = {Utf8(L"sealed.vma|" + selected_)};
  window.WaitFor([&] {
    return Rows(window, kEncList) == encryption && Rows(window, kDecList) == decryption;
  });
  EXPECT_EQ(Rows(window, kEncList), encryption);
  EXPECT_EQ(Rows(window, kDecList), decryption);
  EXPECT_TRUE(window.Visible(kDecList)) << "the last file's wizard is in view";
  window.Close();
  EXPECT_EQ(window.WaitForExit(), 0u);
}

// Opening a container, as a double click in Explorer does, starts the installed window with it
// in the decryption list.
TEST_F(ExplorerCommandTest, OpeningAContainerStartsTheWindowWithItInTheDecryptionList) {
  const std::wstring container = L"Akte \u00c4 \u03a9.vma";
  WriteFile(selected_ + container, "taken by its name");
  const std::set<HWND> before = MainWindowsOf(program_);
  const auto opened = reinterpret_cast<INT_PTR>(ShellExecuteW(
      nullptr, L"open", (selected_ + container).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  EXPECT_GT(opened, 32) << "the shell opened nothing";
  HWND started = NewMainWindowOf(program_, before);
  ASSERT_TRUE(started) << "the installed window did not start";
  WindowDriver window(started);
  const std::vector<std::string> decryption = {Utf8(container + L"|" + selected_)};
  window.WaitFor([&] { return Rows(window, kDecList) == decryption; });
  EXPECT_EQ(Rows(window, kDecList), decryption);
  EXPECT_TRUE(window.Visible(kDecList)) << "the decryption wizard is in view";
  window.Close();
  EXPECT_EQ(window.WaitForExit(), 0u);
}

}  // namespace
