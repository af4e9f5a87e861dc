#include "stubs/archive/archive_controller.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <new>

#include "platform/output_file.h"
#include "shredder/leftovers.h"
#include "stubs/archive/testing/zip_builder.h"
#include "stubs/common/engine_backend.h"
#include "stubs/common/testing/sfx_fixture.h"

namespace vm::stubs {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::StubFolder;
using testing::WriteText;
using testing::ZipItem;

class RecordingView : public ArchiveView {
 public:
  void Render(const ArchiveState& state) override {
    last = state;
    if (onRender) onRender(state);
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void Pump() override {
    if (onPump) onPump();
  }
  void Beep() override { ++beeps; }
  void FocusPassword() override { ++focused; }
  void EndProgram() override { ended = true; }

  ArchiveState last;
  std::vector<std::string> messages;
  int beeps = 0;
  int focused = 0;
  bool ended = false;
  std::function<void()> onPump;
  std::function<void(const ArchiveState&)> onRender;
};

// The real engine, whose decrypted archives are watched: each shredding is recorded under the
// name the archive would have.
class WatchedEngine : public EngineBackend {
 public:
  WatchedEngine() : EngineBackend(nullptr) {}
  std::unique_ptr<TemporaryPlainFile> DecodeToTemporary(const std::string& source,
                                                        const std::string& folder,
                                                        const std::string& name,
                                                        const std::string& password,
                                                        const DecodeProgress& progress) override {
    if (decodeRunsOutOfMemory) throw std::bad_alloc();
    return std::make_unique<Watched>(
        EngineBackend::DecodeToTemporary(source, folder, name, password, progress), folder + name,
        shredded);
  }
  std::vector<std::string> shredded;
  bool decodeRunsOutOfMemory = false;

 private:
  class Watched : public TemporaryPlainFile {
   public:
    Watched(std::unique_ptr<TemporaryPlainFile> file, std::string name,
            std::vector<std::string>& log)
        : file_(std::move(file)), name_(std::move(name)), log_(log) {}
    const std::string& path() const override { return file_->path(); }
    bool Shred(const ShredProgress& progress) override {
      log_.push_back(name_);
      return file_->Shred(progress);
    }

   private:
    std::unique_ptr<TemporaryPlainFile> file_;
    std::string name_;
    std::vector<std::string>& log_;
  };
};

class ArchiveControllerTest : public ::testing::Test {
 protected:
  // The archive program "bundle.run" carrying `items` with the password "pw".
  void MakeProgram(const std::vector<ZipItem>& items) { testing::MakeArchiveProgram(dir, items); }
  void MakeStandardProgram() {
    MakeProgram({{"Contracts/", "", old_},
                 {"Contracts/Lease.pdf", "lease", old_},
                 {"Contracts/Old/", "", old_},
                 {"Contracts/Old/2019.pdf", "2019", old_},
                 {"Notes.txt", "notes", old_}});
  }
  ArchiveController& Make(bool german = false) {
    controller = std::make_unique<ArchiveController>(
        ArchiveSetup{dir / "bundle.run", dir / "temp/", dir / "home", german}, engine, view);
    return *controller;
  }
  ArchiveController& Listed() {
    ArchiveController& c = Make();
    c.SetPassword("pw");
    c.ShowContent();
    EXPECT_EQ(c.state().phase, ArchivePhase::kListing);
    return c;
  }
  int RowOf(const std::string& fileName) {
    const auto& rows = controller->state().rows;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].fileName == fileName) return static_cast<int>(i);
    ADD_FAILURE() << "no row " << fileName;
    return -1;
  }
  std::vector<bool> Checks() {
    std::vector<bool> checks;
    for (const ArchiveRow& r : controller->state().rows) checks.push_back(r.checked);
    return checks;
  }

 public:
  StubFolder dir;

 protected:
  WatchedEngine engine;
  RecordingView view;
  std::unique_ptr<ArchiveController> controller;
  const std::time_t old_ = std::time(nullptr) - 86400 * 10;
};

TEST_F(ArchiveControllerTest, StartsAskingInTheSystemLanguage) {
  MakeStandardProgram();
  const struct {
    bool german;
    const char* instruction;
    const char* show;
    const char* replace;
  } cases[] = {
      {true,
       "Bitte geben Sie das Passwort ein und klicken Sie die Schaltfläche <b>Inhalt "
       "anzeigen</b> an.",
       "Inhalt anzeigen", "Vorhandene Dateien ersetzen"},
      {false, "Please enter password and click <b>Show content</b> button.", "Show content",
       "Replace Existing Files"},
  };
  for (const auto& c : cases) {
    const ArchiveState& s = Make(c.german).state();
    EXPECT_EQ(s.instruction, c.instruction);
    EXPECT_EQ(s.showButtonText, c.show);
    EXPECT_EQ(s.replaceText, c.replace);
    EXPECT_TRUE(s.showButtonEnabled);
    EXPECT_TRUE(s.panelVisible);
    EXPECT_FALSE(s.listVisible);
    EXPECT_FALSE(s.decryptEnabled);
    EXPECT_TRUE(s.keepStructureChecked);
    EXPECT_TRUE(s.replaceChecked);
    EXPECT_EQ(s.destination, dir.str());  // the folder the program is in
  }
  EXPECT_EQ(controller->sourceFile(), dir / "temp/bundle.vma");
  EXPECT_EQ(controller->targetFile(), dir / "temp/bundle.zip");
}

TEST_F(ArchiveControllerTest, ListsFilesButNotFolders) {
  MakeStandardProgram();
  ArchiveController& c = Listed();
  const auto& rows = c.state().rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].fileName, "Lease.pdf");
  EXPECT_EQ(rows[0].folderPath, "Contracts/");
  EXPECT_EQ(rows[1].fileName, "2019.pdf");
  EXPECT_EQ(rows[1].folderPath, "Contracts/Old/");
  EXPECT_EQ(rows[2].fileName, "Notes.txt");
  EXPECT_EQ(rows[2].folderPath, "");
  for (const ArchiveRow& r : rows) EXPECT_FALSE(r.checked);

  const ArchiveState& s = c.state();
  EXPECT_EQ(s.instruction, "Please select files to decrypt and click the <b>Decrypt</b> button.");
  EXPECT_FALSE(s.panelVisible);
  EXPECT_TRUE(s.listVisible);
  EXPECT_TRUE(s.checkBoxesVisible);
  EXPECT_FALSE(s.showButtonEnabled);
  EXPECT_FALSE(s.passwordEnabled);
  EXPECT_TRUE(s.decryptEnabled);
  EXPECT_EQ(s.decryptText, "Decrypt");
  // The payload copy is gone; the decrypted archive waits for the window to close, without a
  // name that a killed program could leave behind.
  EXPECT_FALSE(fs::exists(c.sourceFile()));
  ASSERT_NE(c.decrypted(), nullptr);
  EXPECT_TRUE(fs::is_empty(dir / "temp"));
}

TEST_F(ArchiveControllerTest, WithoutUnnamedFilesTheDecryptedArchiveHasATemporaryName) {
  // As on a file system without unnamed files: a named file that only the journal of unfinished
  // outputs knows, destroyed when the window closes.
  platform::UseNamedTemporaryFilesOnly(true);
  struct Restore {
    ~Restore() { platform::UseNamedTemporaryFilesOnly(false); }
  } restore;
  MakeStandardProgram();
  ArchiveController& c = Listed();
  ASSERT_NE(c.decrypted(), nullptr);
  const fs::path named = c.decrypted()->path();
  EXPECT_EQ(named.parent_path(), dir / "temp");
  EXPECT_NE(named.filename().string().find("bundle.zip.part-"), std::string::npos);
  EXPECT_TRUE(fs::exists(named));
  EXPECT_TRUE(c.RequestClose());
  EXPECT_FALSE(fs::exists(named));
  EXPECT_TRUE(fs::is_empty(dir / "temp"));
}

TEST_F(ArchiveControllerTest, AWrongPasswordThenTheRightOne) {
  MakeStandardProgram();
  const struct {
    const char* password;
    bool outOfMemory;
  } attempts[] = {
      {"nope", false},
      {"", false},   // an empty password is a wrong one
      {"pw", true},  // any failure of the decoder ends the same way
  };
  for (const auto& attempt : attempts) {
    SCOPED_TRACE(attempt.password);
    ArchiveController& c = Make();
    c.SetPassword(attempt.password);
    engine.decodeRunsOutOfMemory = attempt.outOfMemory;
    c.ShowContent();
    engine.decodeRunsOutOfMemory = false;
    const ArchiveState& s = c.state();
    EXPECT_EQ(s.phase, ArchivePhase::kAsking);
    EXPECT_EQ(s.panelStatus, "Password incorrect");
    EXPECT_TRUE(s.panelStatusVisible);
    EXPECT_TRUE(s.passwordLabelRed);
    EXPECT_TRUE(s.passwordEnabled);
    EXPECT_TRUE(s.showButtonEnabled);
    EXPECT_FALSE(s.decryptEnabled);
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(view.focused, 1);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(fs::is_empty(dir / "temp"));
    c.Extract();  // nothing to extract before a successful Show content
    EXPECT_EQ(c.state().phase, ArchivePhase::kAsking);

    c.SetPassword("pw");
    c.ShowContent();
    EXPECT_EQ(c.state().phase, ArchivePhase::kListing);
    EXPECT_TRUE(c.state().passwordLabelRed);  // the label stays red
    view = RecordingView();
  }
}

TEST_F(ArchiveControllerTest, FatalProblemsEndTheProgramAndLeaveNoTemporaryFile) {
  const struct {
    const char* name;
    std::function<void(ArchiveControllerTest&)> arrange;
    const char* message;
  } cases[] = {
      {"no payload",
       [](ArchiveControllerTest& t) { testing::WriteStubImage(t.dir / "bundle.run"); },
       "Unable to extract archive file!"},
      {"no zip inside",
       [](ArchiveControllerTest& t) {
         WriteText(t.dir / "plain.txt", "not a zip archive");
         testing::MakeSelfExtracting(t.dir / "plain.txt", t.dir / "bundle.run", "pw",
                                     t.dir / "c.vma");
       },
       "Unable to read archive file!"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    cs.arrange(*this);
    view = RecordingView();
    ArchiveController& c = Make();
    c.SetPassword("pw");
    c.ShowContent();
    EXPECT_EQ(view.messages, std::vector<std::string>{cs.message});
    EXPECT_TRUE(view.ended);
    EXPECT_TRUE(fs::is_empty(dir / "temp"));
  }
  // The decrypted (unreadable) archive was destroyed, not just unlinked.
  EXPECT_EQ(engine.shredded, std::vector<std::string>{dir / "temp/bundle.zip"});
}

TEST_F(ArchiveControllerTest, PopupMenuRules) {
  MakeStandardProgram();
  ArchiveController& c = Listed();
  c.MenuSelect({});
  EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false}));
  c.SetRowChecked(1, true);
  c.MenuUnselect({});
  EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));
  c.MenuInvert();
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, true}));
  c.MenuUnselect({0, 1});
  EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true}));
  int renders = 0;
  view.onRender = [&](const ArchiveState&) { ++renders; };
  c.MenuSelect({1, 2, 1});
  EXPECT_EQ(renders, 1);  // highlighted rows are checked with one redraw
  view.onRender = nullptr;
  EXPECT_EQ(Checks(), (std::vector<bool>{false, true, true}));
  c.MenuSelectAll();
  EXPECT_EQ(Checks(), (std::vector<bool>{true, true, true}));
  c.MenuUnselectAll();
  EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false}));
}

TEST_F(ArchiveControllerTest, ExtractsTheCheckedEntriesWithOrWithoutStructure) {
  MakeStandardProgram();
  ArchiveController& c = Listed();
  c.SetRowChecked(RowOf("2019.pdf"), true);
  c.SetRowChecked(RowOf("Notes.txt"), true);
  c.SetDestination(dir / "out/a/b");  // missing folders are made
  c.Extract();
  EXPECT_EQ(ReadText(dir / "out/a/b/Contracts/Old/2019.pdf"), "2019");
  EXPECT_EQ(ReadText(dir / "out/a/b/Notes.txt"), "notes");
  EXPECT_FALSE(fs::exists(dir / "out/a/b/Contracts/Lease.pdf"));
  EXPECT_EQ(c.state().instruction, "2 of 2 files have been successfully decrypted!");
  EXPECT_EQ(c.state().phase, ArchivePhase::kListing);
  EXPECT_TRUE(c.state().checkBoxesVisible);
  EXPECT_FALSE(c.state().progressVisible);
  EXPECT_TRUE(c.state().decryptEnabled);

  // Again, elsewhere and flat, without showing the content again.
  c.SetKeepStructure(false);
  c.SetDestination(dir / "flat");
  c.Extract();
  EXPECT_EQ(ReadText(dir / "flat/2019.pdf"), "2019");
  EXPECT_EQ(ReadText(dir / "flat/Notes.txt"), "notes");
  EXPECT_EQ(c.state().instruction, "2 of 2 files have been successfully decrypted!");
}

TEST_F(ArchiveControllerTest, WithoutReplaceNewerFilesStayAndCountAsSkipped) {
  MakeStandardProgram();
  ArchiveController& c = Listed();
  WriteText(dir / "out/Notes.txt", "my newer notes");
  testing::SetAge(dir / "out/Notes.txt", 60);
  WriteText(dir / "out/Contracts/Lease.pdf", "my older lease");
  testing::SetAge(dir / "out/Contracts/Lease.pdf", 86400 * 100);
  c.MenuSelectAll();
  c.SetReplace(false);
  c.SetDestination(dir / "out");
  c.Extract();
  EXPECT_EQ(ReadText(dir / "out/Notes.txt"), "my newer notes");
  EXPECT_EQ(ReadText(dir / "out/Contracts/Lease.pdf"), "lease");
  EXPECT_EQ(c.selFiles(), 3);
  EXPECT_EQ(c.errFiles(), 1);
  EXPECT_EQ(c.state().instruction, "2 of 3 files have been successfully decrypted!");
}

TEST_F(ArchiveControllerTest, ShowsStatusAndProgressWhileWorking) {
  MakeProgram({{"big.bin", std::string(4 << 20, 'x'), old_}});
  ArchiveController& c = Make(true);
  std::vector<std::string> panel, status;
  view.onPump = [&] {
    if (view.last.panelStatusVisible && (panel.empty() || panel.back() != view.last.panelStatus))
      panel.push_back(view.last.panelStatus);
    if (view.last.statusVisible && (status.empty() || status.back() != view.last.statusText))
      status.push_back(view.last.statusText);
  };
  c.SetPassword("pw");
  c.ShowContent();
  EXPECT_EQ(panel, (std::vector<std::string>{"Archivdatei wird extrahiert...",
                                             "Archivdatei wird entschlüsselt...",
                                             "Archivdatei wird eingelesen..."}));
  c.MenuSelectAll();
  c.SetDestination(dir / "out");
  c.Extract();
  EXPECT_EQ(status, (std::vector<std::string>{"Dateien werden entpackt..."}));
  EXPECT_EQ(c.state().instruction, "1 von 1 Dateien wurden erfolgreich entschlüsselt!");
}

TEST_F(ArchiveControllerTest, ClosingShredsTheDecryptedArchive) {
  MakeStandardProgram();
  {
    ArchiveController& c = Make();
    EXPECT_TRUE(c.RequestClose());  // before Show content there is nothing to remove
    EXPECT_TRUE(engine.shredded.empty());
  }
  view = RecordingView();
  ArchiveController& c = Listed();
  std::vector<std::string> shown;
  bool destinationOpen = false;  // a folder dialog opened now would outlive the window
  view.onRender = [&](const ArchiveState& s) {
    if (s.statusVisible) shown.push_back(s.statusText);
    destinationOpen = destinationOpen || s.destinationEnabled;
  };
  EXPECT_TRUE(c.RequestClose());
  EXPECT_FALSE(destinationOpen) << "the destination could be changed while the archive went";
  EXPECT_EQ(engine.shredded, std::vector<std::string>{dir / "temp/bundle.zip"});
  EXPECT_FALSE(fs::exists(dir / "temp/bundle.zip"));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "Archive file is being securely deleted...");
  EXPECT_EQ(view.last.progress, 100);
}

TEST_F(ArchiveControllerTest, AKilledProgramLeavesNoPlainArchiveAfterItsNextStart) {
  MakeStandardProgram();
  // The files that hold the decrypted archive (its directory names the entries in plain).
  auto plainFilesIn = [&](const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file() &&
          ReadText(entry.path()).find("Contracts/Lease.pdf") != std::string::npos) {
        found.push_back(entry.path().filename().string());
      }
    }
    return found;
  };
  for (const bool namedOnly : {false, true}) {
    SCOPED_TRACE(namedOnly ? "without unnamed files" : "with unnamed files");
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // The program lists the archive and is killed while its window shows the list.
      platform::UseNamedTemporaryFilesOnly(namedOnly);
      Listed();
      ::raise(SIGKILL);
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Unnamed, the archive went with the process; named, it waits for the next start.
    EXPECT_EQ(plainFilesIn(dir / "temp").size(), namedOnly ? 1u : 0u);
    RemoveLeftoversOfEndedRuns();  // what the program's next start does first
    EXPECT_EQ(plainFilesIn(dir / "temp"), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(dir / "temp"));
  }
}

TEST_F(ArchiveControllerTest, ClosingDuringWorkStopsItFirst) {
  MakeProgram(
      {{"one.bin", std::string(3 << 20, '1'), old_}, {"two.bin", std::string(3 << 20, '2'), old_}});
  ArchiveController& c = Listed();
  c.MenuSelectAll();
  c.SetDestination(dir / "out");
  bool asked = false;
  view.onPump = [&] {
    if (!asked && c.state().phase == ArchivePhase::kExtracting && c.state().progress > 0) {
      asked = true;
      EXPECT_FALSE(c.RequestClose());
      EXPECT_FALSE(c.RequestClose());  // asking twice changes nothing
    }
  };
  c.Extract();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(view.ended);
  EXPECT_FALSE(fs::exists(dir / "temp/bundle.zip"));
  EXPECT_FALSE(fs::exists(dir / "out/two.bin"));
  c.Extract();  // the program has ended: nothing more happens
  EXPECT_FALSE(fs::exists(dir / "out/two.bin"));
}

TEST_F(ArchiveControllerTest, ClosingWhileShowingTheContentEndsOnceItHasStopped) {
  for (const std::string moment : {"Decrypting archive file...", "Archive file is being read..."}) {
    SCOPED_TRACE(moment);
    MakeStandardProgram();
    view = RecordingView();
    engine.shredded.clear();
    ArchiveController& c = Make();
    int refused = 0;
    view.onPump = [&] {
      if (!refused && c.state().panelStatus == moment) refused = !c.RequestClose();
    };
    c.SetPassword("pw");
    c.ShowContent();
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(view.ended);
    EXPECT_EQ(c.state().phase, ArchivePhase::kEnded);
    EXPECT_EQ(engine.shredded, std::vector<std::string>{dir / "temp/bundle.zip"});
    EXPECT_TRUE(fs::is_empty(dir / "temp"));
  }
}

TEST_F(ArchiveControllerTest, EntriesEncryptedInsideTheArchiveOpenWithTheTypedPassword) {
  if (!zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1))
    GTEST_SKIP() << "the ZIP library cannot encrypt";
  MakeProgram({{"open.txt", "open", old_},
               {"sealed.txt", "sealed", old_, 0, "pw"},
               {"foreign.txt", "foreign", old_, 0, "other"}});
  ArchiveController& c = Listed();
  c.MenuSelectAll();
  c.SetDestination(dir / "out");
  c.Extract();
  EXPECT_EQ(ReadText(dir / "out/open.txt"), "open");
  EXPECT_EQ(ReadText(dir / "out/sealed.txt"), "sealed");
  EXPECT_FALSE(fs::exists(dir / "out/foreign.txt"));
  EXPECT_EQ(c.state().instruction, "2 of 3 files have been successfully decrypted!");
}

TEST_F(ArchiveControllerTest, AHostileArchiveExtractsNothingOutside) {
  fs::create_directories(dir / "outside");
  MakeProgram({{"../evil", "x"}, {dir / "outside/evil", "x"}, {"ok.txt", "ok"}});
  ArchiveController& c = Listed();
  c.MenuSelectAll();
  c.SetDestination(dir / "out");
  c.Extract();
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
  EXPECT_FALSE(fs::exists(dir / "evil"));
  EXPECT_EQ(ReadText(dir / "out/ok.txt"), "ok");
  EXPECT_EQ(c.state().instruction, "1 of 3 files have been successfully decrypted!");
}

}  // namespace
}  // namespace vm::stubs
