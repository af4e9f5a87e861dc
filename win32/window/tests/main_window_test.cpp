// vaultmere.exe under Wine, worked through its controls: encrypted copies, their decryption, a
// wrong password, a mistyped repetition, a cancelled run, the pages photographed.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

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
    // The window speaks the language of the run (its stored choice), whatever Wine makes of
    // the system's locale.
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
  const fs::path pictures = VM_PICTURES;
  fs::create_directories(pictures);
  auto picture = [&](WindowDriver& w, const char* name) {
    w.SavePicture(Utf8((pictures / (Language() + L"-" + Wide(name) + L".png")).wstring()));
  };
  WindowDriver w = Start("/encrypt " + Quoted(file));
  ASSERT_TRUE(w.WaitFor([&] { return w.RowCount(kEncList) == 1; }));
  picture(w, "encryption-1");
  w.Click(kEncNext1);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncCopies); }));
  picture(w, "encryption-2");
  w.Click(kEncNext2);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kEncPassword); }));
  w.Retype(kEncPassword, "Sommer 2027!");
  picture(w, "encryption-3");
  w.Retype(kEncRepeat, "Sommer 2027!");
  w.Click(kEncFinish);
  // Encrypting the original shreds it: the window asks first.
  const auto asked = w.WaitForMessageBox();
  ASSERT_TRUE(asked) << "no question before the original is shredded";
  EXPECT_TRUE(fs::exists(file)) << "shredded before the answer";
  w.Answer(*asked, IDOK);
  ASSERT_TRUE(w.WaitFor([&] { return fs::exists(root_ / "in" / "Brief.txt.vma"); })) << Said(w);
  ASSERT_TRUE(w.WaitFor([&] { return w.Enabled(kEncCancel); }));
  picture(w, "encryption-4");
  w.Click(kDecryptButton);
  ASSERT_TRUE(w.WaitFor([&] { return w.Visible(kDecList); }));
  picture(w, "decryption-1");
  w.Click(kDecNext1);  // an empty list: the step complains
  ASSERT_TRUE(w.WaitFor([&] { return w.Text(kDecInstruction1).size() > 0; }));
  w.Close();
  EXPECT_EQ(w.WaitForExit(), std::optional<DWORD>(0));

  WindowDriver d = Start("/decrypt " + Quoted(root_ / "in" / "Brief.txt.vma"));
  ASSERT_TRUE(d.WaitFor([&] { return d.RowCount(kDecList) == 1; }));
  d.Click(kDecNext1);
  ASSERT_TRUE(d.WaitFor([&] { return d.Visible(kDecCopies); }));
  picture(d, "decryption-2");
  d.Click(kDecNext2);
  ASSERT_TRUE(d.WaitFor([&] { return d.Visible(kDecPassword); }));
  picture(d, "decryption-3");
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
      {kClose, ROLE_SYSTEM_PUSHBUTTON},         {kHelp, ROLE_SYSTEM_PUSHBUTTON},
      {kEncryptButton, ROLE_SYSTEM_PUSHBUTTON}, {kDecryptButton, ROLE_SYSTEM_PUSHBUTTON},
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

}  // namespace
}  // namespace vm::win32::testing
