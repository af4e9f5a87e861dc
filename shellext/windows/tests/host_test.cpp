// Drives Vaultmere.dll as the shell does: loads it, gets its class factory, hands the handler a
// CF_HDROP data object, builds a menu with it, asks for the help text and invokes the command.
// Usage: host_test.exe <library, relative to this program's folder> <case>. Each case runs in a
// fresh process, so every case sees a fresh load of the library. A failed check prints a line
// starting "FAILED:" and makes the exit code 1.
#include <windows.h>
// The shell headers build on windows.h.
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

int g_failures = 0;

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

void Fail(const char* file, int line, const std::string& what) {
  std::printf("FAILED: %s:%d: %s\n", file, line, what.c_str());
  std::fflush(stdout);
  ++g_failures;
}

#define CHECK(condition)                                    \
  do {                                                      \
    if (!(condition)) Fail(__FILE__, __LINE__, #condition); \
  } while (0)

#define CHECK_HR(actual, expected)                                                              \
  do {                                                                                          \
    const HRESULT actual_ = (actual);                                                           \
    if (actual_ != (expected)) {                                                                \
      char text_[64];                                                                           \
      std::snprintf(text_, sizeof(text_), " gave 0x%08lX, not 0x%08lX",                         \
                    static_cast<unsigned long>(actual_), static_cast<unsigned long>(expected)); \
      Fail(__FILE__, __LINE__, #actual + std::string(text_));                                   \
    }                                                                                           \
  } while (0)

#define CHECK_TEXT(actual, expected)                                                           \
  do {                                                                                         \
    const std::wstring actual_ = (actual);                                                     \
    const std::wstring expected_ = (expected);                                                 \
    if (actual_ != expected_) {                                                                \
      Fail(__FILE__, __LINE__,                                                                 \
           #actual " mismatch: [" + Utf8(actual_) + "] instead of [" + Utf8(expected_) + "]"); \
    }                                                                                          \
  } while (0)

// {2C94E7A1-5B3D-4F08-9E61-C7A03D58B1E2}
constexpr CLSID kClsid = {
    0x2C94E7A1, 0x5B3D, 0x4F08, {0x9E, 0x61, 0xC7, 0xA0, 0x3D, 0x58, 0xB1, 0xE2}};
constexpr wchar_t kClassKey[] = L"CLSID\\{2C94E7A1-5B3D-4F08-9E61-C7A03D58B1E2}";
constexpr wchar_t kSettingsKey[] = L"Software\\Quillon\\Vaultmere";

// Selected paths with blanks and letters beyond ASCII, and a drive, and the parameter text the
// main program must receive for them.
const std::vector<std::wstring> kPaths = {
    L"C:\\Temp Folder\\Bericht M\u00e4rz.pdf",
    L"C:\\Users\\Zo\u00eb\\My Documents\\na\u00efve plan.txt",
    L"E:\\",
    L"D:\\\u00dcbersicht\\a b c.txt",
};
const std::wstring kParameters =
    L"\"C:\\Temp Folder\\Bericht M\u00e4rz.pdf\" "
    L"\"C:\\Users\\Zo\u00eb\\My Documents\\na\u00efve plan.txt\" "
    L"\"E:\\\\\" "
    L"\"D:\\\u00dcbersicht\\a b c.txt\" ";

std::wstring g_folder;       // this program's folder, with a trailing backslash
std::wstring g_libraryPath;  // the library under test
HMODULE g_library = nullptr;

// --- settings below HKEY_CURRENT_USER ---

void SetSetting(const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  CHECK(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) == ERROR_SUCCESS);
  CHECK(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS);
  RegCloseKey(key);
}

void DeleteSettingsKey() {
  RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey);
}

bool SettingsKeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

// --- a data object that offers a drop list, or nothing ---

class DropData final : public IDataObject {
 public:
  // With `offerDrop` false the object has no CF_HDROP data.
  DropData(const std::vector<std::wstring>& paths, bool offerDrop)
      : paths_(paths), offerDrop_(offerDrop) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    ++getDataCalls_;
    if (!offerDrop_ || format->cfFormat != CF_HDROP || !(format->tymed & TYMED_HGLOBAL)) {
      return DV_E_FORMATETC;
    }
    // DROPFILES, then each path with its zero, then one more zero; an empty list gets two, as
    // Wine reads beyond a single one.
    std::wstring list;
    for (const std::wstring& path : paths_) list += path + L'\0';
    list += paths_.empty() ? std::wstring(2, L'\0') : std::wstring(1, L'\0');
    const SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(drop + 1, list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return offerDrop_ && format->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

  int getDataCalls() const { return getDataCalls_; }

 private:
  std::vector<std::wstring> paths_;
  bool offerDrop_;
  ULONG references_ = 1;
  int getDataCalls_ = 0;
};

// --- the library ---

template <class Function>
Function Export(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(g_library, name)));
}

using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
using ServerFunction = HRESULT(STDAPICALLTYPE*)();

bool LoadTheLibrary() {
  g_library = LoadLibraryW(g_libraryPath.c_str());
  if (!g_library) {
    Fail(__FILE__, __LINE__, "cannot load " + Utf8(g_libraryPath));
    return false;
  }
  return true;
}

IClassFactory* Factory() {
  auto getClassObject = Export<GetClassObjectFunction>("DllGetClassObject");
  if (!getClassObject) return nullptr;
  IClassFactory* factory = nullptr;
  CHECK_HR(getClassObject(kClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  return factory;
}

// A new handler as the shell makes one; its IContextMenu, or nullptr.
IContextMenu* NewHandler() {
  IClassFactory* factory = Factory();
  if (!factory) return nullptr;
  IContextMenu* menu = nullptr;
  CHECK_HR(factory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&menu)),
           S_OK);
  factory->Release();
  return menu;
}

HRESULT Init(IContextMenu* handler, IDataObject* data) {
  IShellExtInit* init = nullptr;
  if (FAILED(handler->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&init)))) {
    Fail(__FILE__, __LINE__, "no IShellExtInit");
    return E_NOINTERFACE;
  }
  const HRESULT result = init->Initialize(nullptr, data, nullptr);
  init->Release();
  return result;
}

IContextMenu* HandlerForThePaths() {
  IContextMenu* handler = NewHandler();
  if (!handler) return nullptr;
  DropData data(kPaths, true);
  CHECK_HR(Init(handler, &data), S_OK);
  return handler;
}

struct MenuItem {
  HRESULT result;
  std::wstring text;
  UINT id;
  HBITMAP checked;
  HBITMAP unchecked;
};

// Builds a menu with two items of its own and lets the handler insert at position 1.
MenuItem QueryMenu(IContextMenu* handler) {
  constexpr UINT kFirst = 0x7100;
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, L"Open");
  AppendMenuW(menu, MF_STRING, 2, L"Properties");
  MenuItem item = {handler->QueryContextMenu(menu, 1, kFirst, kFirst + 10, CMF_NORMAL), L"", 0,
                   nullptr, nullptr};
  wchar_t text[256] = L"";
  GetMenuStringW(menu, 1, text, 256, MF_BYPOSITION);
  item.text = text;
  item.id = GetMenuItemID(menu, 1);
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_CHECKMARKS;
  if (GetMenuItemInfoW(menu, 1, TRUE, &info)) {
    item.checked = info.hbmpChecked;
    item.unchecked = info.hbmpUnchecked;
  }
  if (item.result == MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1)) {
    CHECK(item.id == kFirst);
    CHECK(GetMenuItemCount(menu) == 3);
  }
  DestroyMenu(menu);
  return item;
}

std::wstring HelpText(IContextMenu* handler, UINT size, HRESULT expected = S_OK) {
  std::vector<wchar_t> buffer(64, L'#');
  CHECK_HR(handler->GetCommandString(0, GCS_HELPTEXTW, nullptr,
                                     reinterpret_cast<CHAR*>(buffer.data()), size),
           expected);
  // What was written, up to its zero; the rest of the buffer must be untouched.
  const std::wstring text(buffer.data());
  for (std::size_t i = text.size() + 1; i < buffer.size(); ++i) CHECK(buffer[i] == L'#');
  return text;
}

std::wstring ReadWholeFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return L"<missing>";
  std::wstring text(GetFileSize(file, nullptr) / sizeof(wchar_t), L'\0');
  DWORD read = 0;
  ReadFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
  CloseHandle(file);
  return text;
}

bool WaitForFile(const std::wstring& path, DWORD milliseconds) {
  for (DWORD waited = 0; waited < milliseconds; waited += 50) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(50);
  }
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A 1x1 bitmap file.
void WriteBitmapFile(const std::wstring& path) {
  BITMAPFILEHEADER header = {};
  BITMAPINFOHEADER info = {};
  const BYTE pixel[4] = {0x20, 0x40, 0x80, 0};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof(header) + sizeof(info);
  header.bfSize = header.bfOffBits + sizeof(pixel);
  info.biSize = sizeof(info);
  info.biWidth = 1;
  info.biHeight = 1;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = sizeof(pixel);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, &header, sizeof(header), &written, nullptr);
  WriteFile(file, &info, sizeof(info), &written, nullptr);
  WriteFile(file, pixel, sizeof(pixel), &written, nullptr);
  CloseHandle(file);
}

// --- the cases ---

void ExportsCase() {
  for (const char* name :
       {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"}) {
    if (!GetProcAddress(g_library, name)) {
      Fail(__FILE__, __LINE__, std::string("no export ") + name);
    }
  }
  auto canUnload = Export<ServerFunction>("DllCanUnloadNow");
  auto getClassObject = Export<GetClassObjectFunction>("DllGetClassObject");
  if (!canUnload || !getClassObject) return;
  void* object = nullptr;
  CHECK_HR(getClassObject(IID_IContextMenu, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  CHECK_HR(canUnload(), S_OK);
  IContextMenu* first = NewHandler();
  IContextMenu* second = NewHandler();
  CHECK(first && second && first != second);
  CHECK_HR(canUnload(), S_FALSE);
  if (first) first->Release();
  if (second) second->Release();
  CHECK_HR(canUnload(), S_OK);
}

void InitCase() {
  IContextMenu* handler = NewHandler();
  if (!handler) return;
  CHECK_HR(Init(handler, nullptr), E_FAIL);
  DropData noDrop(kPaths, false);
  CHECK_HR(Init(handler, &noDrop), E_FAIL);
  CHECK(noDrop.getDataCalls() == 1);
  DropData empty({}, true);
  CHECK_HR(Init(handler, &empty), E_FAIL);
  DropData three(kPaths, true);
  CHECK_HR(Init(handler, &three), S_OK);
  handler->Release();
}

void MenuCase() {
  DeleteSettingsKey();
  IContextMenu* handler = HandlerForThePaths();
  if (!handler) return;
  // No settings key: the built-in English text, no picture, and the key is not created.
  MenuItem item = QueryMenu(handler);
  CHECK_HR(item.result, MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1));
  CHECK_TEXT(item.text, L"Encrypt with Vaultmere");
  CHECK(item.checked == nullptr && item.unchecked == nullptr);
  CHECK(!SettingsKeyExists());

  // The stored text is read again at every menu.
  SetSetting(L"ShellLangStr1", L"Chiffrer avec Vaultmere \u00e9");
  CHECK_TEXT(QueryMenu(handler).text, L"Chiffrer avec Vaultmere \u00e9");
  SetSetting(L"ShellLangStr1", L"");
  CHECK_TEXT(QueryMenu(handler).text, L"Encrypt with Vaultmere");

  // A failed insertion adds no command.
  HMENU gone = CreatePopupMenu();
  DestroyMenu(gone);
  CHECK_HR(handler->QueryContextMenu(gone, 0, 1, 2, CMF_NORMAL), MAKE_HRESULT(0, 0, 0));
  handler->Release();
  DeleteSettingsKey();
}

void GermanCase() {
  DeleteSettingsKey();
  if (PRIMARYLANGID(GetSystemDefaultLangID()) != LANG_GERMAN) {
    char text[64];
    std::snprintf(text, sizeof(text), "system language is 0x%04X, not German (Austria)",
                  GetSystemDefaultLangID());
    Fail(__FILE__, __LINE__, text);
  }
  IContextMenu* handler = HandlerForThePaths();
  if (!handler) return;
  CHECK_TEXT(QueryMenu(handler).text, L"Verschl\u00fcsseln mit Vaultmere");
  CHECK_TEXT(HelpText(handler, 64), L"Dateien verschl\u00fcsseln mit Quillon Vaultmere.");
  SetSetting(L"ShellLangStr1", L"");
  SetSetting(L"ShellLangStr2", L"");
  CHECK_TEXT(QueryMenu(handler).text, L"Verschl\u00fcsseln mit Vaultmere");
  CHECK_TEXT(HelpText(handler, 64), L"Dateien verschl\u00fcsseln mit Quillon Vaultmere.");
  handler->Release();
  DeleteSettingsKey();
}

void HelpCase() {
  DeleteSettingsKey();
  IContextMenu* handler = HandlerForThePaths();
  if (!handler) return;
  CHECK_TEXT(HelpText(handler, 64), L"Encrypt files with Quillon Vaultmere.");
  CHECK_TEXT(HelpText(handler, 10), L"Encrypt f");
  SetSetting(L"ShellLangStr2", L"Aide du chiffrement");
  CHECK_TEXT(HelpText(handler, 64), L"Aide du chiffrement");

  // Another command is refused; other requests succeed and write nothing.
  std::vector<wchar_t> buffer(16, L'#');
  auto* name = reinterpret_cast<CHAR*>(buffer.data());
  CHECK_HR(handler->GetCommandString(1, GCS_HELPTEXTW, nullptr, name, 16), E_INVALIDARG);
  for (UINT request : {GCS_VERBA, GCS_HELPTEXTA, GCS_VALIDATEA, GCS_VERBW, GCS_VALIDATEW}) {
    CHECK_HR(handler->GetCommandString(0, request, nullptr, name, 16), S_OK);
  }
  CHECK(std::wstring(buffer.begin(), buffer.end()) == std::wstring(16, L'#'));
  handler->Release();
  DeleteSettingsKey();
}

void InvokeCase() {
  const std::wstring record = g_folder + L"standin-args.txt";
  DeleteFileW(record.c_str());
  DeleteSettingsKey();
  SetSetting(L"ApplicationPath", g_folder + L"standin.exe");
  IContextMenu* handler = HandlerForThePaths();
  if (!handler) return;
  CMINVOKECOMMANDINFO info = {};
  info.cbSize = sizeof(info);
  info.nShow = SW_SHOWNORMAL;

  info.lpVerb = "open";
  CHECK_HR(handler->InvokeCommand(&info), E_FAIL);
  info.lpVerb = MAKEINTRESOURCEA(1);
  CHECK_HR(handler->InvokeCommand(&info), E_INVALIDARG);
  CHECK(!WaitForFile(record, 1500));

  info.lpVerb = MAKEINTRESOURCEA(0);
  CHECK_HR(handler->InvokeCommand(&info), S_OK);
  if (!WaitForFile(record, 20000)) {
    Fail(__FILE__, __LINE__, "the stand-in program did not start");
  } else {
    const std::wstring parameters = ReadWholeFile(record);
    CHECK_TEXT(parameters, kParameters);
    // The program's command-line parser gives back each path whole.
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW((L"program " + parameters).c_str(), &count);
    std::wstring parsed;
    for (int i = 1; i < count; ++i) parsed += std::wstring(arguments[i]) + L"|";
    LocalFree(arguments);
    std::wstring expected;
    for (const std::wstring& path : kPaths) expected += path + L"|";
    CHECK_TEXT(parsed, expected);
  }
  handler->Release();
  DeleteFileW(record.c_str());
  DeleteSettingsKey();
}

void BitmapCase() {
  const std::wstring folder = g_folder + L"bitmap case\\";
  const std::wstring picture = folder + L"shell.bmp";
  CreateDirectoryW(folder.c_str(), nullptr);
  WriteBitmapFile(picture);
  DeleteSettingsKey();
  SetSetting(L"ApplicationPath", folder + L"vaultmere.exe");

  IContextMenu* handler = HandlerForThePaths();
  if (!handler) return;
  const MenuItem item = QueryMenu(handler);
  CHECK(item.checked != nullptr);
  CHECK(item.checked == item.unchecked);
  handler->Release();

  // Read once per load: a picture removed afterwards stays until the library is loaded anew.
  DeleteFileW(picture.c_str());
  handler = HandlerForThePaths();
  if (!handler) return;
  CHECK(QueryMenu(handler).checked == item.checked);
  handler->Release();
  CHECK_HR(Export<ServerFunction>("DllCanUnloadNow")(), S_OK);
  FreeLibrary(g_library);
  if (!LoadTheLibrary()) return;
  handler = HandlerForThePaths();
  if (!handler) return;
  CHECK(QueryMenu(handler).checked == nullptr);
  handler->Release();
  RemoveDirectoryW(folder.c_str());
  DeleteSettingsKey();
}

void VersionCase() {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(g_libraryPath.c_str(), &ignored);
  std::vector<BYTE> data(size);
  if (size == 0 || !GetFileVersionInfoW(g_libraryPath.c_str(), 0, size, data.data())) {
    Fail(__FILE__, __LINE__, "no version resource");
    return;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  CHECK(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  CHECK(fixed && fixed->dwFileVersionMS == 0x00020000 && fixed->dwFileVersionLS == 0);
  wchar_t* description = nullptr;
  CHECK(VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\FileDescription",
                       reinterpret_cast<void**>(&description), &length));
  CHECK_TEXT(description ? description : L"", L"Vaultmere Shell");
}

std::wstring DefaultValue(HKEY root, const std::wstring& keyName, const wchar_t* value = nullptr) {
  wchar_t text[1024] = L"";
  DWORD size = sizeof(text);
  if (RegGetValueW(root, keyName.c_str(), value, RRF_RT_REG_SZ, nullptr, text, &size) !=
      ERROR_SUCCESS) {
    return L"<missing>";
  }
  return text;
}

std::wstring LongPath(const std::wstring& path) {
  wchar_t text[1024] = L"";
  const DWORD length = GetLongPathNameW(path.c_str(), text, 1024);
  std::wstring result(text, length);
  CharUpperW(result.data());
  return result;
}

// After regsvr32: the class key with its description, the library's path without blanks that
// names the library, and no threading model.
void RegisteredCase() {
  const std::wstring classKey = kClassKey;
  CHECK_TEXT(DefaultValue(HKEY_CLASSES_ROOT, classKey), L"Vaultmere MenuHandler");
  const std::wstring server = DefaultValue(HKEY_CLASSES_ROOT, classKey + L"\\InprocServer32");
  CHECK(server.find(L' ') == std::wstring::npos);
  CHECK(g_libraryPath.find(L' ') != std::wstring::npos);
  CHECK_TEXT(LongPath(server), LongPath(g_libraryPath));
  CHECK_TEXT(DefaultValue(HKEY_CLASSES_ROOT, classKey + L"\\InprocServer32", L"ThreadingModel"),
             L"<missing>");
}

void UnregisteredCase() {
  HKEY key = nullptr;
  CHECK(RegOpenKeyExW(HKEY_CLASSES_ROOT, kClassKey, 0, KEY_READ, &key) == ERROR_FILE_NOT_FOUND);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::map<std::wstring, std::function<void()>> cases = {
      {L"exports", ExportsCase},
      {L"init", InitCase},
      {L"menu", MenuCase},
      {L"german", GermanCase},
      {L"help", HelpCase},
      {L"invoke", InvokeCase},
      {L"bitmap", BitmapCase},
      {L"version", VersionCase},
      {L"registered", RegisteredCase},
      {L"unregistered", UnregisteredCase},
  };
  const auto found = argc == 3 ? cases.find(argv[2]) : cases.end();
  if (found == cases.end()) {
    std::fprintf(stderr, "usage: host_test LIBRARY CASE\n");
    return 2;
  }
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  g_folder.assign(self, length);
  g_folder.resize(g_folder.find_last_of(L'\\') + 1);
  g_libraryPath = g_folder + argv[1];

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const bool needsLibrary = found->first != L"registered" && found->first != L"unregistered";
  if (!needsLibrary || LoadTheLibrary()) found->second();
  CoUninitialize();
  std::printf("%s: %s\n", Utf8(found->first).c_str(), g_failures ? "FAILED" : "passed");
  return g_failures ? 1 : 0;
}
