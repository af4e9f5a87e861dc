// vaultmere.exe under Wine, worked through its controls: encrypted copies, their decryption, a
// wrong password, a mistyped repetition, a cancelled run, a job saved and loaded again, the
// language switch, the settings panel's choices stored; every page and panel photographed.
#include <windows.h>
// The headers below need <windows.h> first.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/language.h"
#include "win32/stub_window.h"
#include "win32/tests/accessibility.h"
#include "win32/tests/window_driver.h"
#include "win32/window/control_ids.h"

namespace vm::win32::testing {
namespace {

namespace fs = std::filesystem;
using namespace main_window;

// How long a run may take: its key derivations are slow by design, and CTest runs other tests
// beside these.
constexpr std::chrono::seconds kRunTime{240};

// Through the wide C calls: the C++ streams of this runtime take names in the ANSI code page.
std::string Read(const fs::path& path) {
  std::string bytes;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    fclose(file);
  }
  return bytes;
}

void Write(const fs::path& path, const std::string& bytes) {
  FILE* file = _wfopen(path.c_str(), L"wb");
  ASSERT_TRUE(file);
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

constexpr wchar_t kSettingsKey[] = L"Software\\Quillon\\Vaultmere";

// A path as the engine spells it, with "/" between its components.
std::string EngineForm(const fs::path& path) {
  std::string text = Utf8(path.wstring());
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A value of the window's settings in the registry (of the test's own Wine prefix).
std::optional<DWORD> StoredNumber(const wchar_t* name) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

std::string StoredText(const wchar_t* name) {
  wchar_t value[512] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return "";
  }
  return Utf8(value);
}

// The lines of a text, without their CR LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The ID of the control that has the keyboard focus in the window, 0 for none.
int FocusedControl(const WindowDriver& w) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(w.window(), nullptr), &info) || !info.hwndFocus) {
    return 0;
  }
  return GetDlgCtrlID(info.hwndFocus);
}

// The visible popup menu of the program, or null.
HWND OpenMenu(const WindowDriver& w) {
  DWORD process = 0;
  GetWindowThreadProcessId(w.window(), &process);
  for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
       menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(menu, &owner);
    if (owner == process && IsWindowVisible(menu)) return menu;
  }
  return nullptr;
}

// The text of the message box the window shows, "" when it shows none.
std::string Said(const WindowDriver& w) {
  const auto box = w.WaitForMessageBox(std::chrono::milliseconds(0));
  return box ? box->text : "";
}

// Each test gets a profile, data and temporary folder of its own, which the window inherits.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    static const fs::path base = fs::temp_directory_path();
    root_ = base / (std::string("vm-window-") + test->name() + "-" +
                    std::to_string(GetCurrentProcessId()));
    fs::remove_all(root_);
    for (const char* folder : {"home", "data", "tmp", "in", "out"}) {
      fs::create_directories(root_ / folder);
    }
    SetEnvironmentVariableW(L"USERPROFILE", (root_ / "home").c_str());
    SetEnvironmentVariableW(L"APPDATA", (root_ / "data").c_str());
    SetEnvironmentVariableW(L"TMP", (root_ / "tmp").c_str());
    SetEnvironmentVariableW(L"TEMP", (root_ / "tmp").c_str());
    // Each test is a first start, whose window speaks the language of the run (its stored
    // choice), whatever Wine makes of the system's locale.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillon\\Vaultmere");
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quillon\\Vaultmere", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring code = Language();
    RegSetValueExW(key, L"Language", 0, REG_SZ, reinterpret_cast<const BYTE*>(code.c_str()),
                   DWORD((code.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

  // "de" on a German run (LANG), else "en".
  static std::wstring Language() {
    const char* lang = std::getenv("LANG");
    return lang && std::string(lang).rfind("de", 0) == 0 ? L"de" : L"en";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Photographs the window as <language>-<name>.png, for a look beside the Qt window's.
  static void Picture(const WindowDriver& w, const char* name) {
    const fs::path pictures = VM_PICTURES;
    fs::create_directories(pictures);
    w.SavePicture(Utf8((pictures / (Language() + L"-" + Wide(name) + L".png")).wstring()));
  }

  static std::string Quoted(const fs::path& path) { return "\"" + Utf8(path.wstring()) + "\""; }
  static WindowDriver Start(const std::string& arguments) {
    return WindowDriver(VM_MAIN_WINDOW, kWindowClass, {}, arguments);
  }

  // Encrypts `file` as a copy into `out` with the password typed twice.
  void EncryptCopy(const fs::path& file, const fs::path& out, const std::string& password) {
    WindowDriver w = Start("/encrypt " + Quoted(file));
    ASSERT_TRUE(w.window());
    ASSERT_TRUE(w.WaitFor([&] { return w.RowCount(kEncList) == 1; }))
        << w.Text(kEncCount) << " / " << Said(w);
    w.Click(kEncNext1);
    ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncCopies); }));
    w.Click(kEncCopies);
    ASSERT_TRUE(w.WaitFor([&] { return w.Checked(kEncCopies) && w.Enabled(kEncOutput); }));
    EXPECT_FALSE(w.Checked(kEncOriginals));
    w.Retype(kEncOutput, Utf8(out.wstring()));
    w.Click(kEncNext2);
    ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncPassword); }));
    w.Retype(kEncPassword, password);
    w.Retype(kEncRepeat, password);
    const std::string cancel = w.Text(kEncCancel);
    w.Click(kEncFinish);
    // The run is over when the cancel button has become the button that starts over.
    ASSERT_TRUE(
        w.WaitFor([&] { return w.Visible(kEncCancel) && w.Text(kEncCancel) != cancel; }, kRunTime));
    EXPECT_TRUE(fs::exists(out / (file.filename().wstring() + L".vma")));
    w.Close();
    EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));
  }

  fs::path root_;
};

TEST_F(MainWindowTest, EncryptedCopyDecryptsToTheOriginalBytesOnlyWithItsPassword) {
  const std::string bytes = "Vaultmere on Windows\r\n" + std::string(3000, 'x') + "\x01\xff";
  const fs::path file = root_ / "in" / L"Notiz_\u00e4.txt";
  Write(file, bytes);
  EncryptCopy(file, root_ / "out", "Kennwort 1");
  if (HasFatalFailure()) return;
  const fs::path container = root_ / "out" / L"Notiz_\u00e4.txt.vma";
  EXPECT_EQ(Read(file), bytes) << "the original is left as it was";
  EXPECT_NE(Read(container).find("Vaultmere on Windows"), 0u);

  fs::create_directories(root_ / "back");
  WindowDriver w = Start("/decrypt " + Quoted(container));
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kDecList) && w.RowCount(kDecList) == 1; }));
  w.Click(kDecNext1);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kDecCopies); }));
  w.Click(kDecCopies);
  ASSERT_TRUE(w.WaitFor([&] { return w.Enabled(kDecOutput); }));
  w.Retype(kDecOutput, Utf8((root_ / "back").wstring()));
  w.Click(kDecNext2);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kDecPassword); }));
  if (w.Checked(kDecOpen)) w.Click(kDecOpen);  // nothing is to be opened here
  ASSERT_TRUE(w.WaitFor([&] { return !w.Checked(kDecOpen); }));

  // A wrong password: the window says so, writes nothing and asks for the password again.
  w.Retype(kDecPassword, "Kennwort 2");
  const std::string cancel = w.Text(kDecCancel);
  w.Click(kDecFinish);
  const auto told = w.WaitForMessageBox(kRunTime);
  ASSERT_TRUE(told) << "the wrong password is told";
  w.Answer(*told, IDOK);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kDecPassword) && w.Enabled(kDecFinish); }));
  EXPECT_TRUE(fs::is_empty(root_ / "back"));
  EXPECT_TRUE(fs::exists(container));

  w.Retype(kDecPassword, "Kennwort 1");
  w.Click(kDecFinish);
  ASSERT_TRUE(
      w.WaitFor([&] { return w.Visible(kDecCancel) && w.Text(kDecCancel) != cancel; }, kRunTime));
  EXPECT_EQ(Read(root_ / "back" / L"Notiz_\u00e4.txt"), bytes);
  EXPECT_EQ(Said(w), "") << "only the wrong password was told";
  w.Close();
  EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));
}

TEST_F(MainWindowTest, DifferingPasswordsKeepTheWizardOnItsPasswordStep) {
  const fs::path file = root_ / "in" / "a.txt";
  Write(file, "abc");
  WindowDriver w = Start("/encrypt " + Quoted(file));
  ASSERT_TRUE(w.WaitFor([&] { return w.RowCount(kEncList) == 1; }));
  const std::string resting = w.Text(kEncInstruction3);
  w.Click(kEncNext1);
  w.Click(kEncNext2);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncPassword); }));
  w.Retype(kEncPassword, "one");
  w.Retype(kEncRepeat, "two");
  w.Click(kEncFinish);
  ASSERT_TRUE(w.WaitFor([&] { return w.Text(kEncInstruction3) != resting; }));
  EXPECT_TRUE(w.Visible(kEncPassword));
  EXPECT_FALSE(w.Visible(kEncCancel));
  EXPECT_FALSE(fs::exists(root_ / "in" / "a.txt.vma"));
  EXPECT_EQ(Read(file), "abc");
  w.Close();
  EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));
}

TEST_F(MainWindowTest, ACancelledRunLeavesNoContainerBehind) {
  // Enough data that the run is still going when the cancel button is clicked.
  const fs::path file = root_ / "in" / "big.bin";
  std::string data(48 << 20, '\0');
  uint32_t state = 12345;
  for (char& c : data) c = char((state = state * 1103515245u + 12345u) >> 24);
  Write(file, data);
  WindowDriver w = Start("/encrypt " + Quoted(file));
  ASSERT_TRUE(w.WaitFor([&] { return w.RowCount(kEncList) == 1; }));
  w.Click(kEncNext1);
  w.Click(kEncCopies);
  ASSERT_TRUE(w.WaitFor([&] { return w.Enabled(kEncOutput); }));
  w.Retype(kEncOutput, Utf8((root_ / "out").wstring()));
  w.Click(kEncNext2);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncPassword); }));
  w.Retype(kEncPassword, "pw");
  w.Retype(kEncRepeat, "pw");
  const std::string cancel = w.Text(kEncCancel);
  w.Click(kEncFinish);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncCancel); }));
  w.Click(kEncCancel);
  // A window that is gone has no caption either: its end is told apart from the run's.
  const auto ended = [&] { return w.WaitForExit(std::chrono::milliseconds(0)); };
  ASSERT_TRUE(w.WaitFor([&] { return ended() || w.Text(kEncCancel) != cancel; }, kRunTime));
  ASSERT_FALSE(ended()) << "the program ended while cancelling, with code " << ended().value();
  EXPECT_FALSE(fs::exists(root_ / "out" / "big.bin.vma"));
  for (const auto& entry : fs::directory_iterator(root_ / "out")) {
    ADD_FAILURE() << "left behind: " << entry.path().string();
  }
  w.Close();
  EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));
}

// Every page of both wizards photographed, for a look beside the Qt window's.
TEST_F(MainWindowTest, PagesPhotographed) {
  const fs::path file = root_ / "in" / "Brief.txt";
  Write(file, "abc");
  WindowDriver w = Start("/encrypt " + Quoted(file));
  ASSERT_TRUE(w.WaitFor([&] { return w.RowCount(kEncList) == 1; }));
  Picture(w, "encryption-1");
  w.Click(kEncNext1);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncCopies); }));
  Picture(w, "encryption-2");
  // An archive name that is no program: the step complains and stays.
  w.Click(kEncArchive);
  ASSERT_TRUE(w.WaitFor([&] { return w.Enabled(kEncArchiveFile); }));
  w.Retype(kEncArchiveFile, Utf8((root_ / "out" / "backup.EXE").wstring()));
  const std::string resting = w.Text(kEncInstruction2);
  w.Click(kEncNext2);
  ASSERT_TRUE(w.WaitFor([&] { return w.Text(kEncInstruction2) != resting; }));
  EXPECT_TRUE(w.Visible(kEncArchive));
  Picture(w, "encryption-2-complaint");
  w.Click(kEncOriginals);
  ASSERT_TRUE(w.WaitFor([&] { return w.Checked(kEncOriginals); }));
  w.Click(kEncNext2);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncPassword); }));
  w.Retype(kEncPassword, "Sommer 2027!");
  Picture(w, "encryption-3");
  w.Retype(kEncRepeat, "Sommer 2027!");
  w.Click(kEncFinish);
  // Encrypting the original shreds it: the window asks first.
  const auto asked = w.WaitForMessageBox();
  ASSERT_TRUE(asked) << "no question before the original is shredded";
  EXPECT_TRUE(fs::exists(file)) << "shredded before the answer";
  w.Answer(*asked, IDOK);
  ASSERT_TRUE(w.WaitFor([&] { return fs::exists(root_ / "in" / "Brief.txt.vma"); })) << Said(w);
  ASSERT_TRUE(w.WaitFor([&] { return w.Enabled(kEncCancel); }));
  Picture(w, "encryption-4");
  w.Click(kDecryptButton);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kDecList); }));
  Picture(w, "decryption-1");
  const std::string decResting = w.Text(kDecInstruction1);
  w.Click(kDecNext1);  // an empty list: the step complains
  ASSERT_TRUE(w.WaitFor([&] { return w.Text(kDecInstruction1) != decResting; }));
  Picture(w, "decryption-1-complaint");
  // The language menu, below its tile.
  w.Click(kLanguageTile);
  ASSERT_TRUE(w.WaitFor([&] { return OpenMenu(w) != nullptr; }));
  Picture(w, "language-menu");
  PostMessageW(OpenMenu(w), WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(w.WaitFor([&] { return OpenMenu(w) == nullptr; }));
  w.Close();
  EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));

  WindowDriver d = Start("/decrypt " + Quoted(root_ / "in" / "Brief.txt.vma"));
  ASSERT_TRUE(d.WaitFor([&] { return d.RowCount(kDecList) == 1; }));
  d.Click(kDecNext1);
  ASSERT_TRUE(d.WaitFor([&] { return d.Visible(kDecCopies); }));
  Picture(d, "decryption-2");
  d.Click(kDecNext2);
  ASSERT_TRUE(d.WaitFor([&] { return d.Visible(kDecPassword); }));
  Picture(d, "decryption-3");
  d.Click(kDecOpen);  // nothing is to be opened here
  ASSERT_TRUE(d.WaitFor([&] { return !d.Checked(kDecOpen); }));
  d.Retype(kDecPassword, "Sommer 2027!");
  const std::string cancel = d.Text(kDecCancel);
  d.Click(kDecFinish);
  ASSERT_TRUE(
      d.WaitFor([&] { return d.Visible(kDecCancel) && d.Text(kDecCancel) != cancel; }, kRunTime))
      << Said(d);
  EXPECT_EQ(Read(file), "abc");
  Picture(d, "decryption-4");
  d.Close();
  EXPECT_EQ(d.WaitForExit(), std::optional<DWORD>(0));
}

// The texts of the window's children, in the order of the window tree.
std::vector<std::string> ChildTexts(const WindowDriver& w, HWND parent) {
  struct Found {
    const WindowDriver* driver;
    std::vector<std::string> texts;
  } found{&w, {}};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        auto& f = *reinterpret_cast<Found*>(data);
        f.texts.push_back(f.driver->Text(child));
        return TRUE;
      },
      LPARAM(&found));
  return found.texts;
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(MainWindowTest, TheStartAfterACrashOffersTheReportSavesItAndPutsItAside) {
  // A data folder whose name the system's ANSI code page cannot spell, and a report as the
  // crash handler writes it there.
  const fs::path data = root_ / L"data \u03a9";
  const fs::path folder = data / "Quillon Software" / "Vaultmere";
  fs::create_directories(folder);
  const std::string report =
      "Vaultmere 4.2.0\nException 0xC0000005: access violation at program+0x1a2b\n\n"
      "Backtrace:\nprogram+0x1a2b\nprogram+0x3c4d\n";
  Write(folder / "crash-report.txt", report);
  SetEnvironmentVariableW(L"APPDATA", data.c_str());
  ::vm::Language texts;
  ASSERT_TRUE(texts.Load(Utf8(Language()), nullptr, nullptr));

  WindowDriver w = Start("");
  const auto question = w.WaitForMessageBox();
  ASSERT_TRUE(question) << "no question about the report";
  const std::vector<std::string> shown = ChildTexts(w, question->dialog);
  for (int message : {2, 7, 5, 8}) {
    EXPECT_TRUE(Holds(shown, texts.Str(message))) << "no " << texts.Str(message);
  }
  w.SavePicture(Utf8((fs::path(VM_PICTURES) / (Language() + L"-crash-report.png")).wstring()),
                question->dialog);
  w.Answer(*question, kCrashReportSave);

  // The save dialog, given a name with a blank and a letter beyond Latin-1.
  const fs::path target = root_ / "out" / L"Bericht \u03a9.txt";
  const auto saving = w.WaitForMessageBox();
  ASSERT_TRUE(saving) << "no save dialog";
  HWND name = GetDlgItem(saving->dialog, 0x47C);  // the file name box
  if (!name) name = GetDlgItem(saving->dialog, 0x480);
  ASSERT_TRUE(name);
  SendMessageW(name, WM_SETTEXT, 0, LPARAM(target.c_str()));
  w.Answer(*saving, IDOK);
  ASSERT_TRUE(w.WaitFor([&] { return Read(target) == report; })) << Said(w);
  EXPECT_FALSE(fs::exists(folder / "crash-report.txt"));
  EXPECT_EQ(Read(folder / "crash-report.old.txt"), report);
  EXPECT_TRUE(w.Visible(kEncList)) << "the window goes on";
  w.Close();
  EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));

  // Offered once: the next start asks nothing.
  WindowDriver again = Start("");
  ASSERT_TRUE(again.window());
  EXPECT_FALSE(again.WaitForMessageBox(std::chrono::seconds(2))) << Said(again);
  again.Close();
  EXPECT_EQ(again.WaitForExit(), std::optional<DWORD>(0));
}

// The top row, then the controls of `page`, in the order Tab visits them.
std::vector<ExpectedControl> WithTopRow(std::vector<ExpectedControl> page) {
  std::vector<ExpectedControl> controls = {
      {kLanguageTile, ROLE_SYSTEM_PUSHBUTTON},  {kMinimize, ROLE_SYSTEM_PUSHBUTTON},
      {kClose, ROLE_SYSTEM_PUSHBUTTON},         {kSettingsLabel, ROLE_SYSTEM_PUSHBUTTON},
      {kUpdateLabel, ROLE_SYSTEM_PUSHBUTTON},   {kSupportLabel, ROLE_SYSTEM_PUSHBUTTON},
      {kHelp, ROLE_SYSTEM_PUSHBUTTON},          {kEncryptButton, ROLE_SYSTEM_PUSHBUTTON},
      {kDecryptButton, ROLE_SYSTEM_PUSHBUTTON},
      {kVersion, ROLE_SYSTEM_STATICTEXT},
  };
  controls.insert(controls.end(), page.begin(), page.end());
  return controls;
}

// Presses Enter and waits for `control` to come into view.
void EnterShows(WindowDriver& w, int control) {
  ASSERT_TRUE(PressKeyInFront(w.window(), VK_RETURN));
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(control); })) << Said(w);
}

TEST_F(MainWindowTest, EveryWizardPageIsNamedForScreenReadersAndWorkedByTheKeyboard) {
  const fs::path file = root_ / "in" / "Brief.txt";
  Write(file, "abc");
  WindowDriver w = Start("/encrypt " + Quoted(file));
  ASSERT_TRUE(w.WaitFor([&] { return w.RowCount(kEncList) == 1; }));
  ExpectAccessible(w, "encryption, files",
                   WithTopRow({{kEncTitle1, ROLE_SYSTEM_STATICTEXT},
                               {kEncList, ROLE_SYSTEM_LIST},
                               {kEncCount, ROLE_SYSTEM_STATICTEXT},
                               {kEncLoad, ROLE_SYSTEM_PUSHBUTTON},
                               {kEncAdd, ROLE_SYSTEM_PUSHBUTTON},
                               {kEncRemove, ROLE_SYSTEM_PUSHBUTTON},
                               {kEncInstruction1, ROLE_SYSTEM_STATICTEXT},
                               {kEncNext1, ROLE_SYSTEM_PUSHBUTTON}}));
  EnterShows(w, kEncCopies);
  ExpectAccessible(w, "encryption, mode",
                   WithTopRow({{kEncTitle2, ROLE_SYSTEM_STATICTEXT},
                               {kEncOriginals, ROLE_SYSTEM_CHECKBUTTON},
                               {kEncCopies, ROLE_SYSTEM_CHECKBUTTON},
                               {kEncOutput, ROLE_SYSTEM_TEXT, kEncCopies},
                               {kEncOutputBrowse, ROLE_SYSTEM_PUSHBUTTON},
                               {kEncArchive, ROLE_SYSTEM_CHECKBUTTON},
                               {kEncArchiveFile, ROLE_SYSTEM_TEXT, kEncArchive},
                               {kEncArchiveBrowse, ROLE_SYSTEM_PUSHBUTTON},
                               {kEncInstruction2, ROLE_SYSTEM_STATICTEXT},
                               {kEncBack2, ROLE_SYSTEM_PUSHBUTTON},
                               {kEncNext2, ROLE_SYSTEM_PUSHBUTTON}}));
  EnterShows(w, kEncPassword);
  ExpectAccessible(w, "encryption, password",
                   WithTopRow({{kEncTitle3, ROLE_SYSTEM_STATICTEXT},
                               {kEncPasswordLabel, ROLE_SYSTEM_STATICTEXT},
                               {kEncPassword, ROLE_SYSTEM_TEXT, kEncPasswordLabel},
                               {kEncRepeatLabel, ROLE_SYSTEM_STATICTEXT},
                               {kEncRepeat, ROLE_SYSTEM_TEXT, kEncRepeatLabel},
                               {kEncSfx, ROLE_SYSTEM_CHECKBUTTON},
                               {kEncSaveJob, ROLE_SYSTEM_CHECKBUTTON},
                               {kEncJobFile, ROLE_SYSTEM_TEXT, kEncSaveJob},
                               {kEncJobBrowse, ROLE_SYSTEM_PUSHBUTTON},
                               {kEncStrength, ROLE_SYSTEM_PROGRESSBAR},
                               {kEncSecure, ROLE_SYSTEM_STATICTEXT},
                               {kEncInsecure, ROLE_SYSTEM_STATICTEXT},
                               {kEncInstruction3, ROLE_SYSTEM_STATICTEXT},
                               {kEncBack3, ROLE_SYSTEM_PUSHBUTTON},
                               {kEncFinish, ROLE_SYSTEM_PUSHBUTTON}}));

  const std::vector<ExpectedControl> decryptionFiles = WithTopRow(
      {{kDecTitle1, ROLE_SYSTEM_STATICTEXT},       {kDecList, ROLE_SYSTEM_LIST},
       {kDecCount, ROLE_SYSTEM_STATICTEXT},        {kDecAdd, ROLE_SYSTEM_PUSHBUTTON},
       {kDecRemove, ROLE_SYSTEM_PUSHBUTTON},       {kDecInstruction1, ROLE_SYSTEM_STATICTEXT},
       {kDecNext1, ROLE_SYSTEM_PUSHBUTTON}});
  w.Click(kDecryptButton);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kDecList); }));
  ExpectAccessible(w, "decryption, no files", decryptionFiles);
  w.Close();
  EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));

  // The wizard's steps take the file by its name; nothing is decrypted.
  const fs::path container = root_ / "in" / "Brief.txt.vma";
  Write(container, "not read before the run");
  WindowDriver d = Start("/decrypt " + Quoted(container));
  ASSERT_TRUE(d.WaitFor([&] { return d.RowCount(kDecList) == 1; }));
  ExpectAccessible(d, "decryption, files", decryptionFiles);
  EnterShows(d, kDecCopies);
  ExpectAccessible(d, "decryption, destination",
                   WithTopRow({{kDecTitle2, ROLE_SYSTEM_STATICTEXT},
                               {kDecOriginals, ROLE_SYSTEM_CHECKBUTTON},
                               {kDecCopies, ROLE_SYSTEM_CHECKBUTTON},
                               {kDecOutput, ROLE_SYSTEM_TEXT, kDecCopies},
                               {kDecOutputBrowse, ROLE_SYSTEM_PUSHBUTTON},
                               {kDecInstruction2, ROLE_SYSTEM_STATICTEXT},
                               {kDecBack2, ROLE_SYSTEM_PUSHBUTTON},
                               {kDecNext2, ROLE_SYSTEM_PUSHBUTTON}}));
  EnterShows(d, kDecPassword);
  ExpectAccessible(d, "decryption, password",
                   WithTopRow({{kDecTitle3, ROLE_SYSTEM_STATICTEXT},
                               {kDecPasswordLabel, ROLE_SYSTEM_STATICTEXT},
                               {kDecPassword, ROLE_SYSTEM_TEXT, kDecPasswordLabel},
                               {kDecOpen, ROLE_SYSTEM_CHECKBUTTON},
                               {kDecDeleteAfter, ROLE_SYSTEM_CHECKBUTTON},
                               {kDecInstruction3, ROLE_SYSTEM_STATICTEXT},
                               {kDecBack3, ROLE_SYSTEM_PUSHBUTTON},
                               {kDecFinish, ROLE_SYSTEM_PUSHBUTTON}}));
  d.Close();
  EXPECT_EQ(d.WaitForExit(), std::optional<DWORD>(0));
}

// A job saved by a run holds the list and the choices of steps 2 and 3, never the password, and
// loading it brings them back into a fresh window.
TEST_F(MainWindowTest, AJobSavedWithARunComesBackWithItsFilesAndChoices) {
  const fs::path a = root_ / "in" / "a.txt", b = root_ / "in" / L"Brief_\u00fc.txt";
  Write(a, "first");
  Write(b, "second");
  const fs::path job = root_ / "home" / L"Auftrag \u00e4.vmf";
  const fs::path out = root_ / "out";
  {
    WindowDriver w = Start("/encrypt " + Quoted(a) + " " + Quoted(b));
    ASSERT_TRUE(w.WaitFor([&] { return w.RowCount(kEncList) == 2; }));
    w.Click(kEncNext1);
    ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncCopies); }));
    w.Click(kEncCopies);
    ASSERT_TRUE(w.WaitFor([&] { return w.Enabled(kEncOutput); }));
    w.Retype(kEncOutput, Utf8(out.wstring()));
    w.Click(kEncNext2);
    ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncPassword); }));
    w.Click(kEncSfx);
    w.Click(kEncSaveJob);
    ASSERT_TRUE(w.WaitFor([&] { return w.Checked(kEncSfx) && w.Enabled(kEncJobFile); }));
    w.Retype(kEncJobFile, Utf8(job.wstring()));
    w.Retype(kEncPassword, "Auftrag 7");
    w.Retype(kEncRepeat, "Auftrag 7");
    const std::string cancel = w.Text(kEncCancel);
    w.Click(kEncFinish);
    ASSERT_TRUE(
        w.WaitFor([&] { return w.Visible(kEncCancel) && w.Text(kEncCancel) != cancel; }, kRunTime))
        << Said(w);
    EXPECT_TRUE(fs::exists(out / "a.txt.exe")) << "self-extracting copies";
    w.Close();
    EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));
  }

  const std::string saved = Read(job);
  ASSERT_FALSE(saved.empty()) << "no job file";
  EXPECT_EQ(saved.find("Auftrag 7"), std::string::npos) << "the password went into the job";
  const std::vector<std::string> lines = Lines(saved);
  ASSERT_EQ(lines.size(), 11u) << saved;
  EXPECT_EQ(lines[1], "[FILES]");
  // The rows in the list's order (folder, then name), their paths as the engine writes them.
  EXPECT_EQ(lines[2], EngineForm(a));
  EXPECT_EQ(lines[3], EngineForm(b));
  const std::vector<std::string> settings(lines.begin() + 4, lines.begin() + 9);
  EXPECT_EQ(settings,
            (std::vector<std::string>{"[SETTINGS]", "false", "true", EngineForm(out), "false"}));
  EXPECT_EQ(lines[10], "true") << "self-extracting";

  WindowDriver w = Start("/job " + Quoted(job));
  ASSERT_TRUE(w.WaitFor([&] { return w.RowCount(kEncList) == 2; }))
      << Said(w) << " / " << w.Text(kEncCount);
  EXPECT_EQ(w.RowText(kEncList, 0, 0), "a.txt");
  EXPECT_EQ(w.RowText(kEncList, 1, 0), Utf8(L"Brief_\u00fc.txt"));
  EXPECT_EQ(w.RowText(kEncList, 0, 1), Utf8((root_ / "in").wstring()) + "\\");
  w.Click(kEncNext1);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncCopies); }));
  EXPECT_TRUE(w.Checked(kEncCopies));
  EXPECT_FALSE(w.Checked(kEncOriginals));
  EXPECT_EQ(w.Text(kEncOutput), Utf8(out.wstring()));
  w.Click(kEncNext2);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncPassword); }));
  EXPECT_TRUE(w.Checked(kEncSfx));
  EXPECT_EQ(w.Text(kEncPassword), "");
  w.Close();
  EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));
}

// The language menu switches every text to the other language at once and stores the choice,
// with the context menu's texts of that language, for the next start.
TEST_F(MainWindowTest, TheLanguageMenuSwitchesTheTextsAndStoresTheChoice) {
  const bool german = Language() == L"de";
  struct Caption {
    int id;
    const char* de;
    const char* en;
  };
  const Caption captions[] = {{kEncNext1, "Weiter", "Next"},
                              {kSettingsLabel, "Optionen", "Options"},
                              {kHelp, "Hilfe", "Help"},
                              {kSettingsApply,
                               "\xC3\x9C"
                               "bernehmen",
                               "Apply"}};
  WindowDriver w = Start("");
  for (const Caption& c : captions) EXPECT_EQ(w.Text(c.id), german ? c.de : c.en) << c.id;
  const std::string shellBefore = StoredText(L"ShellLangStr1");
  EXPECT_FALSE(shellBefore.empty());

  // The menu lists the language files of the program folder in the order the system finds them.
  std::vector<std::string> codes;
  WIN32_FIND_DATAW found;
  const fs::path languages = fs::path(Wide(VM_MAIN_WINDOW)).parent_path() / "lang" / "*.ini";
  HANDLE search = FindFirstFileW(languages.c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    codes.push_back(Utf8(std::wstring(found.cFileName, 2)));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  const std::string other = german ? "en" : "de";
  const auto at = std::find_if(codes.begin(), codes.end(), [&](const std::string& code) {
    return _stricmp(code.c_str(), other.c_str()) == 0;
  });
  ASSERT_NE(at, codes.end());

  w.Click(kLanguageTile);
  ASSERT_TRUE(w.WaitFor([&] { return OpenMenu(w) != nullptr; })) << "no language menu";
  HWND menu = OpenMenu(w);
  for (auto i = codes.begin(); i <= at; ++i) {
    PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  }
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(w.WaitFor([&] { return w.Text(kEncNext1) == (german ? "Next" : "Weiter"); }))
      << w.Text(kEncNext1);
  for (const Caption& c : captions) EXPECT_EQ(w.Text(c.id), german ? c.en : c.de) << c.id;
  EXPECT_EQ(w.Text(kLanguageTile), german ? "EN" : "DE");
  EXPECT_EQ(StoredText(L"Language"), other);
  EXPECT_NE(StoredText(L"ShellLangStr1"), shellBefore);
  w.Close();
  EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));

  // The next start speaks the stored language.
  WindowDriver again = Start("");
  EXPECT_EQ(again.Text(kEncNext1), german ? "Next" : "Weiter");
  again.Close();
  EXPECT_EQ(again.WaitForExit(), std::optional<DWORD>(0));
}

// The settings panel stores its choices only through Apply; Cancel and the information panel
// bring the stored ones back; the next start shows what was stored.
TEST_F(MainWindowTest, TheSettingsPanelStoresItsChoicesOnApplyOnly) {
  WindowDriver w = Start("");
  w.Click(kSettingsLabel);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kSettingsApply); }));
  EXPECT_FALSE(w.Visible(kEncList)) << "the panel lies over the page";
  EXPECT_TRUE(w.Checked(kSettingsZlib));
  EXPECT_TRUE(w.Checked(kSettingsGermanStandard));
  w.Click(kSettingsPpm);
  w.Click(kSettingsGutmann);
  // A click on the chosen box keeps it chosen.
  w.Click(kSettingsGutmann);
  w.PressKey(kSettingsPriorityBar, VK_RIGHT);
  ASSERT_TRUE(w.WaitFor([&] { return w.Checked(kSettingsPpm) && w.Checked(kSettingsGutmann); }));
  EXPECT_FALSE(w.Checked(kSettingsZlib));
  EXPECT_FALSE(w.Checked(kSettingsGermanStandard));
  w.Click(kSettingsNone);
  ASSERT_TRUE(w.WaitFor([&] { return !w.Enabled(kSettingsPriorityBar); }))
      << "no priority without compression";
  w.Click(kSettingsPpm);
  ASSERT_TRUE(w.WaitFor([&] { return w.Enabled(kSettingsPriorityBar); }));
  EXPECT_EQ(StoredNumber(L"Compression"), std::optional<DWORD>(0)) << "stored before Apply";
  w.Click(kSettingsApply);
  ASSERT_TRUE(w.WaitFor([&] { return !w.Visible(kSettingsApply) && w.Visible(kEncList); }));
  EXPECT_EQ(StoredNumber(L"Compression"), std::optional<DWORD>(2));
  EXPECT_EQ(StoredNumber(L"Deletion"), std::optional<DWORD>(2));
  EXPECT_EQ(StoredNumber(L"Priority"), std::optional<DWORD>(1));

  // Changed and cancelled: the stored choice comes back.
  w.Click(kSettingsLabel);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kSettingsCancel); }));
  w.Click(kSettingsBzip);
  ASSERT_TRUE(w.WaitFor([&] { return w.Checked(kSettingsBzip); }));
  w.Click(kSettingsCancel);
  ASSERT_TRUE(w.WaitFor([&] { return !w.Visible(kSettingsCancel); }));
  EXPECT_EQ(StoredNumber(L"Compression"), std::optional<DWORD>(2));
  // Changed, then the information panel opened: the same reload.
  w.Click(kSettingsLabel);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kSettingsCancel) && w.Checked(kSettingsPpm); }));
  w.Click(kSettingsZlib);
  ASSERT_TRUE(w.WaitFor([&] { return w.Checked(kSettingsZlib); }));
  w.Click(kSupportLabel);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kSupportOk) && !w.Visible(kSettingsApply); }));
  w.Click(kSupportOk);
  w.Click(kSettingsLabel);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kSettingsApply); }));
  EXPECT_TRUE(w.Checked(kSettingsPpm));
  EXPECT_FALSE(w.Checked(kSettingsZlib));
  w.Close();
  EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));

  WindowDriver again = Start("");
  again.Click(kSettingsLabel);
  ASSERT_TRUE(again.WaitFor([&] { return again.Visible(kSettingsApply); }));
  EXPECT_TRUE(again.Checked(kSettingsPpm));
  EXPECT_TRUE(again.Checked(kSettingsGutmann));
  again.Close();
  EXPECT_EQ(again.WaitForExit(), std::optional<DWORD>(0));
}

// The three panels photographed. A build without an update channel says so on its Update panel
// and offers nothing; the information panel names the support address.
TEST_F(MainWindowTest, PanelsPhotographed) {
  WindowDriver w = Start("");
  w.Click(kSettingsLabel);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kSettingsApply); }));
  // The keyboard goes to the panel's first control, and Enter is its Apply.
  EXPECT_TRUE(w.WaitFor([&] { return FocusedControl(w) == kSettingsZlib; })) << FocusedControl(w);
  Picture(w, "panel-settings");
  w.Click(kUpdateLabel);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kUpdateChannelNote); }));
  EXPECT_FALSE(w.Visible(kSettingsApply));
  EXPECT_FALSE(w.Visible(kUpdateDownload));
  EXPECT_FALSE(w.Visible(kUpdateStartup));
  EXPECT_FALSE(w.Text(kUpdateChannelNote).empty());
  EXPECT_NE(w.Text(kUpdateCurrent).find('.'), std::string::npos) << w.Text(kUpdateCurrent);
  Picture(w, "panel-update");
  w.Click(kSupportLabel);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kSupportOk); }));
  EXPECT_FALSE(w.Visible(kUpdateChannelNote));
  EXPECT_NE(w.Text(kSupportMail).find('@'), std::string::npos);
  Picture(w, "panel-info");
  // Escape leaves the panel, as its OK does.
  w.PressKey(kSupportOk, VK_ESCAPE);
  ASSERT_TRUE(w.WaitFor([&] { return !w.Visible(kSupportOk) && w.Visible(kEncList); }));
  w.Close();
  EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));
}

// The Update panel through its states, over a scripted channel that offers version 4.300:
// values pending, the offer with its Download button, a download in progress and its cancel,
// a server out of reach; the start-up check marks the navigation label.
TEST_F(MainWindowTest, TheUpdatePanelShowsEachStateOfTheCheck) {
  const std::string pending = Language() == L"de" ? "Wird ermittelt..." : "Determining...";
  {
    WindowDriver w(VM_UPDATE_WINDOW, kWindowClass, {{"VM_TEST_UPDATE_SCRIPT", "offer"}}, "");
    // The check at start-up finds the offer while the panel is hidden.
    ASSERT_TRUE(w.WaitFor([&] { return w.Text(kUpdateLabel) == "Update (!)"; }))
        << w.Text(kUpdateLabel);
    w.Click(kUpdateLabel);
    ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kUpdateDownload); }));
    EXPECT_TRUE(w.Visible(kUpdateStartup));
    EXPECT_TRUE(w.Checked(kUpdateStartup));
    EXPECT_FALSE(w.Visible(kUpdateChannelNote));
    ASSERT_TRUE(w.WaitFor([&] { return w.Text(kUpdateAvailable) == "4.300"; }));
    EXPECT_EQ(w.Text(kUpdateSize), "2048 KB");
    EXPECT_NE(w.Text(kUpdateCurrent), pending);
    Picture(w, "panel-update-offer");

    w.Click(kUpdateDownload);
    ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kUpdateCancel) && w.Visible(kUpdateProgress); }));
    EXPECT_FALSE(w.Visible(kUpdateDownload));
    EXPECT_TRUE(w.Visible(kUpdateDownloadLabel));
    ASSERT_TRUE(w.WaitFor([&] {
      return SendMessageW(w.Control(kUpdateProgress), PBM_GETPOS, 0, 0) >= 1024;
    })) << "the bar counts kilobytes up to the announced size";
    EXPECT_EQ(SendMessageW(w.Control(kUpdateProgress), PBM_GETRANGE, FALSE, 0), 2048);
    Picture(w, "panel-update-downloading");

    // Cancel: no error, the information is fetched again and offers the download again.
    w.Click(kUpdateCancel);
    ASSERT_TRUE(w.WaitFor([&] { return !w.Visible(kUpdateCancel) && w.Visible(kUpdateDownload); }));
    EXPECT_FALSE(w.Visible(kUpdateProgress));
    EXPECT_FALSE(w.WaitForMessageBox(std::chrono::milliseconds(500))) << "no error after Cancel";

    // The start-up check, switched off, is stored so.
    w.Click(kUpdateStartup);
    ASSERT_TRUE(w.WaitFor([&] { return !w.Checked(kUpdateStartup); }));
    EXPECT_EQ(StoredNumber(L"CheckUpdate"), std::optional<DWORD>(0));
    w.Close();
    EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));
  }
  {
    // Without the start-up check nothing is asked until the panel opens.
    const DWORD off = 0;
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, L"CheckUpdate", REG_DWORD, &off, sizeof off);
    WindowDriver w(VM_UPDATE_WINDOW, kWindowClass, {{"VM_TEST_UPDATE_SCRIPT", "unreachable"}}, "");
    w.Click(kUpdateLabel);
    ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kUpdateCurrent); }));
    EXPECT_EQ(w.Text(kUpdateAvailable), pending);
    Picture(w, "panel-update-checking");
    ASSERT_TRUE(w.WaitFor([&] { return w.Text(kUpdateAvailable) != pending; }));
    EXPECT_FALSE(w.Visible(kUpdateDownload));
    EXPECT_EQ(w.Text(kUpdateCurrent), w.Text(kUpdateSize));
    EXPECT_EQ(w.Text(kUpdateLabel), "Update");
    Picture(w, "panel-update-unreachable");
    w.Close();
    EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));
  }
}

}  // namespace
}  // namespace vm::win32::testing
