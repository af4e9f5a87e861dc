// Both Windows self-extracting programs, started as a recipient starts them and worked through
// their windows by the IDs of their controls, in English and German; checked by the files they
// write and leave.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <random>
#include <set>

#include "platform/system_language.h"
#include "stubs/archive/archive_texts.h"
#include "stubs/archive/testing/zip_builder.h"
#include "stubs/common/testing/sfx_fixture.h"
#include "stubs/single/single_texts.h"
#include "win32/control_ids.h"
#include "win32/stub_window.h"
#include "win32/tests/window_driver.h"

namespace vm::win32 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using stubs::testing::ReadText;
using stubs::testing::WriteText;
using stubs::testing::ZipItem;
using testing::WindowDriver;

constexpr char kPassword[] = "Geheim-42";

// Every file below `folder`, relative to it with "/" between names. The program may be writing
// there: a file that is gone by the time it is looked at is left out.
std::set<std::string> FilesBelow(const std::string& folder) {
  std::set<std::string> files;
  std::error_code stop, gone;
  for (fs::recursive_directory_iterator it(folder, stop), end; !stop && it != end;
       it.increment(stop)) {
    if (it->is_regular_file(gone))
      files.insert(it->path().lexically_relative(folder).generic_string());
  }
  return files;
}

// A control's text without the marks of its access key.
std::string WithoutAccessKey(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Bytes that do not compress, so that a container of them spans many blocks.
std::string Incompressible(size_t size) {
  std::mt19937 random(7);
  std::string content(size, '\0');
  for (char& c : content) c = char(random());
  return content;
}

std::string Trailer(uint32_t value) {
  return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

// The programs speak the language of the system, which they inherit from the test: CTest runs
// these tests once with an English and once with a German system language.
class StubProgramsTest : public ::testing::Test {
 protected:
  bool german() const { return platform::SystemLanguageIsGerman(); }
  std::string language() const { return german() ? "de" : "en"; }
  const stubs::SingleTexts& single() const { return stubs::SingleTextsFor(german()); }
  const stubs::ArchiveTexts& archive() const { return stubs::ArchiveTextsFor(german()); }

  std::string Dir(const std::string& name) const { return dir_ / name; }

  // A private temporary folder of the program.
  std::map<std::string, std::string> Environment() {
    fs::create_directories(Dir("temp"));
    return {{"TEMP", Dir("temp")}, {"TMP", Dir("temp")}};
  }

  WindowDriver StartSingle(const std::string& program) {
    return WindowDriver(program, kSingleWindowClass, Environment());
  }
  WindowDriver StartArchive(const std::string& program) {
    return WindowDriver(program, kArchiveWindowClass, Environment());
  }

  // Pictures are taken when VM_SCREENSHOT_DIR names a folder for them.
  static bool Photographing() { return std::getenv("VM_SCREENSHOT_DIR") != nullptr; }
  std::string PicturePath(const std::string& state) const {
    return std::string(std::getenv("VM_SCREENSHOT_DIR")) + "/" + state + "-" + language() + ".png";
  }
  // A picture of the window (or of a message box of it).
  void Photograph(const WindowDriver& driver, const std::string& state,
                  HWND window = nullptr) const {
    if (Photographing()) driver.SavePicture(PicturePath(state), window);
  }
  // A picture of a state that lasts a moment, taken once `shown` holds.
  void PhotographWhen(WindowDriver& driver, const std::function<bool()>& shown,
                      const std::string& state) const {
    EXPECT_TRUE(driver.SavePictureWhen(shown, PicturePath(state))) << "not seen: " << state;
  }

  // A self-decrypting program dir/in/`name` carrying `content`.
  std::string MakeSingle(const std::string& name, const std::string& content) {
    fs::create_directories(Dir("in"));
    WriteText(Dir("plain"), content);
    const std::string program = Dir("in/" + name);
    stubs::testing::MakeSelfExtracting(Dir("plain"), program, kPassword, Dir("c.vma"),
                                       VM_SINGLE_STUB);
    fs::remove(Dir("plain"));
    return program;
  }

  // An archive program dir/in/bundle.exe carrying a ZIP archive of `items`.
  std::string MakeArchive(const std::vector<ZipItem>& items) {
    fs::create_directories(Dir("in"));
    stubs::testing::WriteZip(Dir("bundle.zip"), items);
    const std::string program = Dir("in/bundle.exe");
    stubs::testing::MakeSelfExtracting(Dir("bundle.zip"), program, kPassword, Dir("c.vma"),
                                       VM_ARCHIVE_STUB);
    fs::remove(Dir("bundle.zip"));
    return program;
  }

  // Types the password and turns the opening of the decrypted file off.
  void PrepareSingle(WindowDriver& stub, const std::string& password) {
    stub.Retype(kSinglePassword, password);
    if (stub.Checked(kSingleOpen)) stub.Click(kSingleOpen);
    ASSERT_TRUE(stub.WaitFor([&] { return !stub.Checked(kSingleOpen); }));
  }

  // Expects a message box saying `says`, photographs it as `picture` when one is named, answers
  // it with `button` and returns its text.
  std::string ExpectMessage(WindowDriver& stub, const std::string& says, int button = IDOK,
                            const char* picture = nullptr) {
    const auto box = stub.WaitForMessageBox();
    if (!box) {
      ADD_FAILURE() << "no message box; expected: " << says;
      return {};
    }
    EXPECT_NE(box->text.find(says), std::string::npos) << box->text;
    if (picture) Photograph(stub, picture, box->dialog);
    stub.Answer(*box, button);
    return box->text;
  }

  void ExpectClosesCleanly(WindowDriver& stub) {
    stub.Close();
    EXPECT_EQ(stub.WaitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(FilesBelow(Dir("temp")), std::set<std::string>{}) << "left in the temporary folder";
  }

  stubs::testing::ScratchFolder dir_;
};

TEST_F(StubProgramsTest, SingleFileDecryptsByKeyboardIntoANewFolderAndNowhereElse) {
  const std::string content = std::string(300000, 'x') + "end";
  const std::string program = MakeSingle("report.doc.exe", content);
  const auto programTime = fs::last_write_time(program);
  WindowDriver stub = StartSingle(program);
  Photograph(stub, "single-asking");

  EXPECT_EQ(stub.Text(kSingleInstruction), single().instruction);
  EXPECT_EQ(WithoutAccessKey(stub.Text(kSingleDecrypt)), single().button);
  EXPECT_EQ(WithoutAccessKey(stub.Text(kSingleOpen)), single().openCheckBox);
  EXPECT_EQ(Lower(stub.Text(kSingleFolder)), Lower(NativePath(Dir("in")) + "\\"));
  EXPECT_TRUE(stub.Checked(kSingleOpen));
  EXPECT_FALSE(stub.Checked(kSingleDeleteAfter));
  EXPECT_FALSE(stub.Enabled(kSingleDecrypt)) << "no password yet";
  EXPECT_FALSE(stub.Visible(kSingleProgress));

  stub.Type(kSinglePassword, "G");
  EXPECT_TRUE(stub.WaitFor([&] { return stub.Enabled(kSingleDecrypt); }));
  PrepareSingle(stub, kPassword);
  stub.Retype(kSingleFolder, NativePath(Dir("out/a/b")));
  stub.PressKey(kSinglePassword, VK_RETURN);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Text(kSingleInstruction) == single().success; }));
  Photograph(stub, "single-done");

  EXPECT_EQ(ReadText(Dir("out/a/b/report.doc")), content);
  EXPECT_EQ(FilesBelow(Dir("out")), std::set<std::string>{"a/b/report.doc"});
  EXPECT_EQ(FilesBelow(Dir("in")), std::set<std::string>{"report.doc.exe"});
  EXPECT_EQ(fs::last_write_time(Dir("out/a/b/report.doc")), programTime);
  EXPECT_FALSE(stub.Enabled(kSinglePassword));
  EXPECT_FALSE(stub.Enabled(kSingleDecrypt));
  ExpectClosesCleanly(stub);
}

TEST_F(StubProgramsTest, SingleFileRefusesAWrongPasswordAndTakesTheRightOneNext) {
  const std::string program = MakeSingle("notes.txt.exe", "the notes");
  WindowDriver stub = StartSingle(program);
  PrepareSingle(stub, "wrong");
  stub.Click(kSingleDecrypt);
  const std::string said = ExpectMessage(stub, WithWindowsLineBreaks(single().decodeFailed), IDOK,
                                         "single-message-wrong-password");
  EXPECT_EQ(FilesBelow(Dir("in")), std::set<std::string>{"notes.txt.exe"});
  EXPECT_EQ(FilesBelow(Dir("temp")), std::set<std::string>{});
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Enabled(kSingleDecrypt); }));
  EXPECT_TRUE(stub.Visible(kSingleOpen)) << "the window is restored for another attempt";
  Photograph(stub, "single-after-wrong-password");

  stub.Retype(kSinglePassword, kPassword);
  stub.Click(kSingleDecrypt);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Text(kSingleInstruction) == single().success; }));
  EXPECT_EQ(ReadText(Dir("in/notes.txt")), "the notes");
  ExpectClosesCleanly(stub);
}

TEST_F(StubProgramsTest, SingleFileAsksBeforeReplacingAndCancelKeepsTheFile) {
  const std::string program = MakeSingle("notes.txt.exe", "new notes");
  WriteText(Dir("in/notes.txt"), "old notes");
  WindowDriver stub = StartSingle(program);
  PrepareSingle(stub, kPassword);
  stub.Click(kSingleDecrypt);
  ExpectMessage(stub, WithWindowsLineBreaks(single().overwriteFirstLine), IDCANCEL,
                "single-message-replace");
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Enabled(kSingleDecrypt); }));
  EXPECT_EQ(ReadText(Dir("in/notes.txt")), "old notes");
  EXPECT_EQ(FilesBelow(Dir("temp")), std::set<std::string>{});

  stub.Click(kSingleDecrypt);
  ExpectMessage(stub, NativePath(Dir("in/notes.txt")), IDOK);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Text(kSingleInstruction) == single().success; }));
  EXPECT_EQ(ReadText(Dir("in/notes.txt")), "new notes");
  ExpectClosesCleanly(stub);
}

TEST_F(StubProgramsTest, SingleFileLeavesAFolderAtTheOutputNameAlone) {
  const std::string program = MakeSingle("notes.txt.exe", "the notes");
  WriteText(Dir("in/notes.txt/inside"), "kept");
  WindowDriver stub = StartSingle(program);
  PrepareSingle(stub, kPassword);
  stub.Click(kSingleDecrypt);
  ExpectMessage(stub,
                WithWindowsLineBreaks(single().folderInTheWay + NativePath(Dir("in/notes.txt"))),
                IDOK, "single-message-folder-in-the-way");
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Enabled(kSingleDecrypt); }));
  EXPECT_EQ(FilesBelow(Dir("in/notes.txt")), std::set<std::string>{"inside"});
  ExpectClosesCleanly(stub);
}

TEST_F(StubProgramsTest, SingleFileReportsHostilePayloadsAndWritesNothing) {
  const std::string made = ReadText(MakeSingle("made.exe", Incompressible(200000)));
  const std::string stubImage = ReadText(VM_SINGLE_STUB);
  const size_t containerSize = made.size() - stubImage.size() - 4;
  ASSERT_GT(containerSize, 100000u);
  std::string flipped = made;
  flipped[flipped.size() - 100] ^= 0x20;  // inside the container's last block
  const struct {
    const char* name;
    std::string program;
    const char* says;
    const char* picture = nullptr;
  } cases[] = {
      {"no payload", stubImage, single().noPayload, "single-message-no-payload"},
      {"trailer past the start", stubImage + Trailer(0x7fffffff), single().noPayload},
      {"trailer below four", stubImage + Trailer(3), single().noPayload},
      {"no container", stubImage + "plain words" + Trailer(15), single().notContainer,
       "single-message-unencrypted"},
      {"cut container",
       made.substr(0, stubImage.size() + containerSize - 5000) + Trailer(containerSize - 4996),
       single().decodeFailed},
      {"damaged block", flipped, single().decodeFailed},
  };
  // Each program under a name of its own: Windows keeps a program file busy for a moment after
  // the program has ended.
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "in/hostile" + std::to_string(++number);
    WriteText(Dir(name + ".exe"), c.program);
    WindowDriver stub = StartSingle(Dir(name + ".exe"));
    PrepareSingle(stub, kPassword);
    stub.Click(kSingleDecrypt);
    ExpectMessage(stub, WithWindowsLineBreaks(c.says), IDOK, c.picture);
    EXPECT_FALSE(fs::exists(Dir(name)));
    ExpectClosesCleanly(stub);
  }
}

// A file type registered while the test runs, opened by a copy of the recorder program in
// `folder`: what it was given lands in recorder.log there, and it keeps running while
// recorder.hold is there. It goes into the classes root itself (the prefix is the tests' own):
// Wine does not read a user's own types from HKCU\Software\Classes.
class RecordingFileType {
 public:
  RecordingFileType(const std::string& extension, const std::string& folder)
      : extension_(Wide(extension)), progId_(L"VaultmereTests" + extension_) {
    fs::copy_file(VM_OPENED_FILE_RECORDER, folder + "/recorder.exe");
    SetDefault(extension_, progId_);
    SetDefault(progId_ + L"\\shell\\open\\command",
               L"\"" + Wide(NativePath(folder + "/recorder.exe")) + L"\" \"%1\"");
  }
  ~RecordingFileType() {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, extension_.c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, progId_.c_str());
  }

 private:
  static void SetDefault(const std::wstring& key, const std::wstring& value) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ,
                              value.c_str(), DWORD((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  std::wstring extension_, progId_;
};

// The decrypted file opened with the program registered for its type: left in place, or shredded
// once that program has ended.
TEST_F(StubProgramsTest, SingleFileOpensTheDecryptedFileWithTheProgramOfItsType) {
  // A type of each language's own, since the two runs may overlap.
  const std::string type = ".vmopened" + language();
  fs::create_directories(Dir("opener"));
  RecordingFileType recording(type, Dir("opener"));
  const std::string log = Dir("opener/recorder.log");
  for (const bool deleteAfter : {false, true}) {
    SCOPED_TRACE(deleteAfter ? "deleted after access" : "left after opening");
    const std::string name = deleteAfter ? "shredded" : "kept";
    const std::string content = "the letter " + name;
    const std::string program = MakeSingle(name + type + ".exe", content);
    const std::string output = Dir(name + "/" + name + type);
    fs::remove(log);
    WriteText(Dir("opener/recorder.hold"), "");
    WindowDriver stub = StartSingle(program);
    stub.Type(kSinglePassword, kPassword);
    stub.Retype(kSingleFolder, NativePath(Dir(name)));
    ASSERT_TRUE(stub.Checked(kSingleOpen));
    if (deleteAfter) stub.Click(kSingleDeleteAfter);
    ASSERT_TRUE(stub.WaitFor([&] { return stub.Checked(kSingleDeleteAfter) == deleteAfter; }));
    stub.Click(kSingleDecrypt);

    // The program of the type has the decrypted file, under its own name.
    // The log is read once it has content: the moment it is renamed into place, the system may
    // still hold it for the recorder.
    std::string logged;
    ASSERT_TRUE(stub.WaitFor([&] { return !(logged = ReadText(log)).empty(); }))
        << "the program was not started; the decryptor says: " << stub.Text(kSingleStatus)
        << "; in the destination: " << ::testing::PrintToString(FilesBelow(Dir(name)));
    EXPECT_EQ(logged, NativePath(output) + "\n" + content);
    if (deleteAfter) {
      // The decryptor waits for that program, with the file in place meanwhile.
      EXPECT_EQ(stub.WaitForExit(1s), std::nullopt) << "it did not wait for the opened program";
      EXPECT_EQ(stub.Text(kSingleStatus), single().statusOpening);
      EXPECT_FALSE(stub.Enabled(kSingleDecrypt));
      Photograph(stub, "single-running-opened-file");
      EXPECT_EQ(ReadText(output), content);
    } else {
      EXPECT_EQ(stub.WaitForExit(), std::optional<DWORD>(0))
          << "it ends without waiting for the opened program";
    }
    fs::remove(Dir("opener/recorder.hold"));
    EXPECT_EQ(stub.WaitForExit(), std::optional<DWORD>(0)) << "the decryptor ends by itself";
    if (deleteAfter) {
      EXPECT_EQ(FilesBelow(Dir(name)), std::set<std::string>{});
    } else {
      EXPECT_EQ(FilesBelow(Dir(name)), std::set<std::string>{name + type});
      EXPECT_EQ(ReadText(output), content);
    }
    EXPECT_EQ(FilesBelow(Dir("temp")), std::set<std::string>{}) << "left in the temporary folder";
  }
}

// No program is registered for the decrypted file's type: the decryptor says where the file is,
// or, when it was to be deleted after access, deletes it all the same.
TEST_F(StubProgramsTest, SingleFileWithoutAProgramForTheTypeStillEndsAsAsked) {
  for (const bool deleteAfter : {false, true}) {
    SCOPED_TRACE(deleteAfter ? "deleted after access" : "left after opening");
    const std::string name = deleteAfter ? "gone.vmunknown" : "kept.vmunknown";
    WindowDriver stub = StartSingle(MakeSingle(name + ".exe", "no program opens this"));
    stub.Type(kSinglePassword, kPassword);
    if (deleteAfter) stub.Click(kSingleDeleteAfter);
    ASSERT_TRUE(stub.WaitFor([&] { return stub.Checked(kSingleDeleteAfter) == deleteAfter; }));
    stub.Click(kSingleDecrypt);
    if (!deleteAfter) {
      const std::string said =
          ExpectMessage(stub, single().noProgram, IDOK, "single-message-no-program");
      EXPECT_NE(said.find(single().savedAs + NativePath(Dir("in/" + name))), std::string::npos)
          << said;
    }
    EXPECT_EQ(stub.WaitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(fs::exists(Dir("in/" + name)), !deleteAfter);
    EXPECT_EQ(FilesBelow(Dir("temp")), std::set<std::string>{}) << "left in the temporary folder";
  }
}

// A file large enough for the progress of its decryption and shredding to be seen.
constexpr size_t kLargeFile = 48 << 20;

TEST_F(StubProgramsTest, SingleFileWorkingStatesPhotographed) {
  if (!Photographing()) GTEST_SKIP() << "only when pictures are taken";
  const std::string type = ".vmopened" + language();
  fs::create_directories(Dir("opener"));
  RecordingFileType recording(type, Dir("opener"));
  WriteText(Dir("opener/recorder.hold"), "");
  WindowDriver stub = StartSingle(MakeSingle("large" + type + ".exe", Incompressible(kLargeFile)));
  stub.Type(kSinglePassword, kPassword);
  stub.Click(kSingleDeleteAfter);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Checked(kSingleDeleteAfter); }));
  stub.Click(kSingleDecrypt);
  // The bar of the decryption well on its way; the shredder's may not have moved yet.
  auto progressAt = [&](const char* status, LRESULT least) {
    return stub.Visible(kSingleProgress) && stub.Text(kSingleStatus) == status &&
           SendMessageW(stub.Control(kSingleProgress), PBM_GETPOS, 0, 0) >= least;
  };
  PhotographWhen(stub, [&] { return progressAt(single().statusDecoding, 25); },
                 "single-decrypting");
  ASSERT_TRUE(stub.WaitFor([&] { return fs::exists(Dir("opener/recorder.log")); }, 60s));
  fs::remove(Dir("opener/recorder.hold"));
  PhotographWhen(stub, [&] { return progressAt(single().statusShredding, 0); },
                 "single-shredding");
  EXPECT_EQ(stub.WaitForExit(60s), std::optional<DWORD>(0));
  EXPECT_FALSE(fs::exists(Dir("in/large" + type)));
}

// The picture of the manual: the program in a folder such as a recipient keeps it in.
TEST_F(StubProgramsTest, ManualPicturePhotographed) {
  if (!Photographing()) GTEST_SKIP() << "only when pictures are taken";
  const std::string program = "C:/users/Public/Documents/report.pdf.exe";
  fs::copy_file(MakeSingle("report.pdf.exe", "the report"), program,
                fs::copy_options::overwrite_existing);
  {
    WindowDriver stub = StartSingle(program);
    Photograph(stub, "manual-single");
    stub.Close();
    EXPECT_EQ(stub.WaitForExit(), std::optional<DWORD>(0));
  }
  fs::remove(program);
}

// Runs `commandLine` and returns its exit code.
DWORD RunAndWait(std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return DWORD(-1);
  WaitForSingleObject(process.hProcess, 120000);
  DWORD code = DWORD(-1);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return code;
}

// Programs made by the command line of either system: the Windows one made here, and one that
// scripts/test-windows.sh made with the Linux command line (VM_LINUX_MADE_PROGRAM, holding
// "made on Linux\n" under the password Geheim-42).
TEST_F(StubProgramsTest, ProgramsMadeByTheCommandLinesOfBothSystemsDecrypt) {
  fs::create_directories(Dir("made"));
  WriteText(Dir("made/plain.txt"), "made on Windows\n");
  WriteText(Dir("made/password"), std::string(kPassword) + "\n");
  const std::wstring command = L"\"" + Wide(NativePath(VM_CLI)) +
                               L"\" --quiet encrypt --mode copies --output-dir \"" +
                               Wide(NativePath(Dir("made/out"))) +
                               L"\" --sfx --sfx-target windows --yes --password-file \"" +
                               Wide(NativePath(Dir("made/password"))) + L"\" \"" +
                               Wide(NativePath(Dir("made/plain.txt"))) + L"\"";
  ASSERT_EQ(RunAndWait(command), 0u);
  std::vector<std::pair<std::string, std::string>> programs = {
      {Dir("made/out/plain.txt.exe"), "made on Windows\n"}};
  if (const char* linuxMade = std::getenv("VM_LINUX_MADE_PROGRAM")) {
    fs::copy_file(linuxMade, Dir("made/linux.txt.exe"));
    programs.push_back({Dir("made/linux.txt.exe"), "made on Linux\n"});
  }
  for (const auto& [program, content] : programs) {
    SCOPED_TRACE(program);
    WindowDriver stub = StartSingle(program);
    PrepareSingle(stub, kPassword);
    stub.Click(kSingleDecrypt);
    ASSERT_TRUE(stub.WaitFor([&] { return stub.Text(kSingleInstruction) == single().success; }));
    EXPECT_EQ(ReadText(program.substr(0, program.size() - 4)), content);
    ExpectClosesCleanly(stub);
  }
}

TEST_F(StubProgramsTest, ArchiveListsTheEntriesAndExtractsOnlyTheCheckedOnes) {
  const std::string program =
      MakeArchive({{"a.txt", "A"}, {"docs/", ""}, {"docs/b.txt", "B"}, {"docs/deep/c.txt", "C"}});
  WindowDriver stub = StartArchive(program);
  Photograph(stub, "archive-asking");
  EXPECT_FALSE(stub.Visible(kArchiveList));
  EXPECT_FALSE(stub.Visible(kArchiveDecrypt));
  EXPECT_EQ(WithoutAccessKey(stub.Text(kArchiveShow)), archive().showButton);

  stub.Type(kArchivePassword, "wrong");
  stub.Click(kArchiveShow);
  ASSERT_TRUE(
      stub.WaitFor([&] { return stub.Text(kArchivePanelStatus) == archive().wrongPassword; }));
  Photograph(stub, "archive-wrong-password");
  EXPECT_EQ(FilesBelow(Dir("temp")), std::set<std::string>{});

  stub.Retype(kArchivePassword, kPassword);
  stub.PressKey(kArchivePassword, VK_RETURN);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Visible(kArchiveList); }));
  Photograph(stub, "archive-listing");
  ASSERT_EQ(stub.RowCount(kArchiveList), 3) << "no row for the folder entry";
  EXPECT_EQ(stub.RowText(kArchiveList, 0, 0), "a.txt");
  EXPECT_EQ(stub.RowText(kArchiveList, 1, 1), "docs\\");
  EXPECT_EQ(stub.RowText(kArchiveList, 2, 0), "c.txt");
  EXPECT_EQ(stub.RowText(kArchiveList, 2, 1), "docs\\deep\\");
  EXPECT_FALSE(stub.Enabled(kArchivePassword));

  // The first row checked with the space bar, the last one highlighted by the arrow keys and
  // checked through the list's menu.
  stub.PressKey(kArchiveList, VK_SPACE);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.RowChecked(kArchiveList, 0); }));
  stub.PressKey(kArchiveList, VK_END);
  stub.ChooseMenuItem(kMenuSelect);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.RowChecked(kArchiveList, 2); }));
  EXPECT_FALSE(stub.RowChecked(kArchiveList, 1));
  stub.Retype(kArchiveFolder, NativePath(Dir("out")));
  stub.Click(kArchiveDecrypt);
  const std::string result = stubs::ResultLine(archive(), 2, 2);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Text(kArchiveInstruction) == result; }));
  Photograph(stub, "archive-extracted");
  EXPECT_EQ(FilesBelow(Dir("out")), (std::set<std::string>{"a.txt", "docs/deep/c.txt"}));
  EXPECT_EQ(ReadText(Dir("out/docs/deep/c.txt")), "C");

  // Again, into another folder and without the folders of the archive.
  stub.Click(kArchiveKeepStructure);
  ASSERT_TRUE(stub.WaitFor([&] { return !stub.Checked(kArchiveKeepStructure); }));
  stub.Retype(kArchiveFolder, NativePath(Dir("flat")));
  stub.Click(kArchiveDecrypt);
  // The result line reads as before: the files themselves tell when the run is over.
  const std::set<std::string> flat = {"a.txt", "c.txt"};
  EXPECT_TRUE(stub.WaitFor([&] { return FilesBelow(Dir("flat")) == flat; }))
      << "in the folder: " << ::testing::PrintToString(FilesBelow(Dir("flat")));
  EXPECT_TRUE(stub.WaitFor([&] { return stub.Enabled(kArchiveDecrypt); }));
  EXPECT_EQ(FilesBelow(Dir("in")), std::set<std::string>{"bundle.exe"});
  ExpectClosesCleanly(stub);
}

TEST_F(StubProgramsTest, ArchiveKeepsHostileEntriesInsideTheDestination) {
  fs::create_directories(Dir("outside"));
  const std::string program = MakeArchive({{"../escaped", "x"},
                                           {"/absolute", "x"},
                                           {"C:/drive", "x"},
                                           {"sub/../../up", "x"},
                                           {"fine.txt", "ok"}});
  WindowDriver stub = StartArchive(program);
  stub.Type(kArchivePassword, kPassword);
  stub.Click(kArchiveShow);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Visible(kArchiveList); }));
  stub.ChooseMenuItem(kMenuSelectAll);
  stub.Retype(kArchiveFolder, NativePath(Dir("out/inner")));
  const int rows = stub.RowCount(kArchiveList);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.RowChecked(kArchiveList, rows - 1); }));
  stub.Click(kArchiveDecrypt);
  const std::string result = stubs::ResultLine(archive(), 1, rows);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Text(kArchiveInstruction) == result; }))
      << stub.Text(kArchiveInstruction);
  EXPECT_EQ(FilesBelow(Dir("out")), std::set<std::string>{"inner/fine.txt"});
  EXPECT_TRUE(fs::is_empty(Dir("outside")));
  EXPECT_FALSE(fs::exists("C:/drive"));
  ExpectClosesCleanly(stub);
}

TEST_F(StubProgramsTest, ArchiveEndsWithAMessageOnPayloadsItCannotUse) {
  const std::string stubImage = ReadText(VM_ARCHIVE_STUB);
  // A container of something that is no ZIP archive.
  const std::string notZip = ReadText(MakeSingle("words.exe", "no zip archive"));
  const std::string payload = notZip.substr(ReadText(VM_SINGLE_STUB).size());
  const struct {
    const char* name;
    std::string program;
    const char* says;
    const char* picture = nullptr;
  } cases[] = {
      {"no payload", stubImage, archive().noPayload, "archive-message-no-payload"},
      {"trailer past the start", stubImage + Trailer(0x7fffffff), archive().noPayload},
      {"no ZIP archive inside", stubImage + payload, archive().zipUnreadable,
       "archive-message-unreadable"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string program = Dir("in/hostile" + std::to_string(++number) + ".exe");
    WriteText(program, c.program);
    WindowDriver stub = StartArchive(program);
    stub.Type(kArchivePassword, kPassword);
    stub.Click(kArchiveShow);
    ExpectMessage(stub, c.says, IDOK, c.picture);
    EXPECT_EQ(stub.WaitForExit(), std::optional<DWORD>(0)) << "the program ends";
    EXPECT_EQ(FilesBelow(Dir("temp")), std::set<std::string>{});
  }
}

TEST_F(StubProgramsTest, ArchiveWorkingStatesPhotographed) {
  if (!Photographing()) GTEST_SKIP() << "only when pictures are taken";
  WindowDriver stub =
      StartArchive(MakeArchive({{"large.bin", Incompressible(kLargeFile)}, {"small.txt", "s"}}));
  stub.Type(kArchivePassword, kPassword);
  stub.Click(kArchiveShow);
  auto progressAt = [&](int status, int bar, const char* says, LRESULT least) {
    return stub.Visible(bar) && stub.Text(status) == says &&
           SendMessageW(stub.Control(bar), PBM_GETPOS, 0, 0) >= least;
  };
  PhotographWhen(stub,
                 [&] {
                   return progressAt(kArchivePanelStatus, kArchivePanelProgress,
                                     archive().statusDecrypting, 25);
                 },
                 "archive-decrypting");
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Visible(kArchiveList); }, 60s));
  stub.ChooseMenuItem(kMenuSelectAll);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.RowChecked(kArchiveList, 1); }));
  stub.Retype(kArchiveFolder, NativePath(Dir("out")));
  stub.Click(kArchiveDecrypt);
  PhotographWhen(
      stub,
      [&] { return progressAt(kArchiveStatus, kArchiveProgress, archive().statusExtracting, 25); },
      "archive-extracting");
  const std::string result = stubs::ResultLine(archive(), 2, 2);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Text(kArchiveInstruction) == result; }, 60s));
  stub.Close();
  PhotographWhen(
      stub,
      [&] { return progressAt(kArchiveStatus, kArchiveProgress, archive().statusShredding, 0); },
      "archive-shredding");
  EXPECT_EQ(stub.WaitForExit(60s), std::optional<DWORD>(0));
  EXPECT_EQ(FilesBelow(Dir("temp")), std::set<std::string>{});
}

}  // namespace
}  // namespace vm::win32
