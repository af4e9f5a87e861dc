#include "stubs/single/single_controller.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "stubs/common/testing/fake_engine.h"

namespace vm::stubs {
namespace {

using testing::FakeEngine;

class RecordingView : public SingleView {
 public:
  void Render(const SingleState& state) override {
    last = state;
    ++renders;
    if (onRender) onRender(state);
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool ConfirmReplace(const std::string& outputPath) override {
    questions.push_back(outputPath);
    bool answer = answers.empty() ? true : answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
  void Pump() override {
    ++pumps;
    if (onPump) onPump();
  }
  void EndProgram() override { ended = true; }

  SingleState last;
  int renders = 0;
  int pumps = 0;
  bool ended = false;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::deque<bool> answers;
  std::function<void()> onPump;
  std::function<void(const SingleState&)> onRender;
};

constexpr char kTemp[] = "/tmp/vaultmere-1000/";
constexpr char kHome[] = "/home/ann";

class SingleControllerTest : public ::testing::Test {
 protected:
  // By default the program lies in the home folder, so that its own folder is kHome.
  SingleController& Make(const std::string& program = "/home/ann/report.doc.run",
                         bool german = false) {
    engine.folders.insert(std::string(kHome) + "/");
    controller = std::make_unique<SingleController>(SingleSetup{program, kTemp, kHome, german},
                                                    engine, view);
    return *controller;
  }

  FakeEngine engine;
  RecordingView view;
  std::unique_ptr<SingleController> controller;
};

TEST_F(SingleControllerTest, StartsWithTheTextsOfTheSystemLanguage) {
  const struct {
    bool german;
    const char* instruction;
    const char* folderLabel;
    const char* openBox;
    const char* button;
  } cases[] = {
      {true,
       "Bitte geben Sie das Passwort ein und wählen Sie den Zielordner der zu entschlüsselnden "
       "Datei.",
       "Zielordner:", "Entschlüsselte Datei mit verknüpftem Programm öffnen", "Entschlüsseln"},
      {false,
       "Please enter the password and select the destination folder of the file you want to "
       "decrypt.",
       "Destination:", "Open decrypted file with linked program", "Decrypt"},
  };
  for (const auto& c : cases) {
    FakeEngine e;
    RecordingView v;
    SingleController sc(SingleSetup{"/p/x.y.run", kTemp, kHome, c.german}, e, v);
    const SingleState& s = sc.state();
    EXPECT_EQ(s.instruction, c.instruction);
    EXPECT_EQ(s.folderLabel, c.folderLabel);
    EXPECT_EQ(s.openCheckText, c.openBox);
    EXPECT_EQ(s.buttonText, c.button);
    EXPECT_EQ(s.destination, "/p/");  // the folder the program is in
    EXPECT_TRUE(s.openChecked);
    EXPECT_FALSE(s.deleteChecked);
    EXPECT_FALSE(s.statusVisible);
    EXPECT_FALSE(s.progressVisible);
    EXPECT_FALSE(s.buttonEnabled);
  }
  EXPECT_EQ(std::string(SingleTextsFor(true).statusShredding),
            "Entschlüsselte Datei wird sicher gelöscht...");
  EXPECT_EQ(std::string(SingleTextsFor(false).decodeFailed),
            "Source file could not be decrypted,\rplease check password!");
}

TEST_F(SingleControllerTest, ButtonIsEnabledExactlyWhileThereIsAPassword) {
  SingleController& c = Make();
  EXPECT_FALSE(c.state().buttonEnabled);
  c.SetPassword("s");
  EXPECT_TRUE(c.state().buttonEnabled);
  c.SetPassword("");
  EXPECT_FALSE(c.state().buttonEnabled);
  c.Decrypt();  // Enter with an empty password does nothing
  EXPECT_EQ(engine.log.size(), 0u);
}

TEST_F(SingleControllerTest, DecryptsUnderTheProgramsNameLessFourCharacters) {
  const struct {
    const char* program;
    const char* output;
  } cases[] = {
      {"/inbox/report.doc.run", "/inbox/report.doc"},  // into the program's own folder
      {"/inbox/copy.run", "/inbox/copy"},              // a renamed program writes its new name
      {"/inbox/Übersicht.odsXXXX", "/inbox/Übersicht.ods"},
  };
  for (const auto& c : cases) {
    FakeEngine e;
    e.folders.insert("/inbox/");
    RecordingView v;
    SingleController sc(SingleSetup{c.program, kTemp, kHome, false}, e, v);
    sc.SetOpenChecked(false);
    sc.SetPassword("secret");
    sc.Decrypt();
    SCOPED_TRACE(c.program);
    EXPECT_EQ(e.files.count(c.output), 1u);
    EXPECT_EQ(e.files[c.output], "plain");
    EXPECT_EQ(e.timesFrom[c.output], c.program);
    EXPECT_TRUE(v.messages.empty());
    // The encrypted copy in the temporary folder is gone again.
    EXPECT_EQ(e.files.size(), 1u);
  }
}

TEST_F(SingleControllerTest, SuccessWithoutOpeningLeavesTheWindowReadOnly) {
  SingleController& c = Make();
  c.SetOpenChecked(false);
  c.SetDeleteChecked(true);  // no effect without opening
  c.SetPassword("secret");
  c.Decrypt();
  const SingleState& s = c.state();
  EXPECT_EQ(s.instruction, "File has been successfully decrypted!");
  EXPECT_FALSE(s.buttonEnabled);
  EXPECT_FALSE(s.passwordEnabled);
  EXPECT_FALSE(s.destinationEnabled);
  EXPECT_FALSE(s.browseEnabled);
  EXPECT_FALSE(s.openEnabled);
  EXPECT_TRUE(s.deleteEnabled);
  EXPECT_FALSE(view.ended);
  // The check boxes stay hidden; the status line tells where the file went, the bar stays.
  EXPECT_FALSE(s.checkBoxesVisible);
  EXPECT_TRUE(s.statusVisible);
  EXPECT_EQ(s.statusText, "Saved as: /home/ann/report.doc");
  EXPECT_TRUE(s.progressVisible);
  EXPECT_EQ(s.progress, 100);
  EXPECT_EQ(engine.IndexOf("open"), -1);
  EXPECT_EQ(engine.IndexOf("shred"), -1);
  EXPECT_EQ(engine.files.count("/home/ann/report.doc"), 1u);
  // Later clicks do nothing.
  c.SetPassword("secret");
  c.Decrypt();
  EXPECT_EQ(engine.decodeCalls, 1);
}

TEST_F(SingleControllerTest, UsesThePayloadCopyInTheTemporaryFolder) {
  SingleController& c = Make();
  c.SetOpenChecked(false);
  c.SetPassword("secret");
  c.Decrypt();
  EXPECT_TRUE(engine.Logged("copy payload /tmp/vaultmere-1000/report.doc.vma"));
  EXPECT_TRUE(engine.Logged("decode /tmp/vaultmere-1000/report.doc.vma -> /home/ann/report.doc"));
  EXPECT_TRUE(engine.Logged("delete /tmp/vaultmere-1000/report.doc.vma"));
  EXPECT_LT(engine.IndexOf("copy times"), engine.IndexOf("delete /tmp"));
}

TEST_F(SingleControllerTest, CreatesAMissingDeepDestinationBeforeDecoding) {
  SingleController& c = Make();
  c.SetOpenChecked(false);
  c.SetDestination("/home/ann/a/b/c");
  // A wrong password writes no file, and the folders made for it go again, deepest first.
  c.SetPassword("wrong");
  c.Decrypt();
  EXPECT_EQ(engine.folders.count("/home/ann/a/b/c/"), 0u);
  const int removed = engine.IndexOf("remove folder /home/ann/a/b/c/");
  ASSERT_NE(removed, -1);
  EXPECT_EQ(engine.log[removed + 1], "remove folder /home/ann/a/b/");
  EXPECT_EQ(engine.log[removed + 2], "remove folder /home/ann/a/");
  engine.log.clear();

  c.SetPassword("secret");
  c.Decrypt();
  const int created = engine.IndexOf("create folders /home/ann/a/b/c/");
  ASSERT_NE(created, -1);
  EXPECT_LT(created, engine.IndexOf("decode"));
  EXPECT_EQ(engine.files.count("/home/ann/a/b/c/report.doc"), 1u);
}

TEST_F(SingleControllerTest, DestinationsAreResolvedAgainstTheProgramsFolder) {
  const struct {
    const char* typed;
    const char* output;
  } cases[] = {
      {"", "/inbox/report.doc"},
      {"  ", "/inbox/report.doc"},
      {"out", "/inbox/out/report.doc"},
      {"~/docs/", "/home/ann/docs/report.doc"},
      {"/srv/share/", "/srv/share/report.doc"},
  };
  for (const auto& cs : cases) {
    FakeEngine e;
    RecordingView v;
    SingleController sc(SingleSetup{"/inbox/report.doc.run", kTemp, kHome, false}, e, v);
    sc.SetOpenChecked(false);
    sc.SetDestination(cs.typed);
    sc.SetPassword("secret");
    sc.Decrypt();
    EXPECT_EQ(e.files.count(cs.output), 1u) << "typed: \"" << cs.typed << "\"";
  }
}

TEST_F(SingleControllerTest, DecliningTheOverwriteKeepsTheExistingFile) {
  SingleController& c = Make();
  engine.files["/home/ann/report.doc"] = "mine";
  view.answers = {false};
  c.SetPassword("secret");
  c.Decrypt();
  EXPECT_EQ(view.questions, std::vector<std::string>{"/home/ann/report.doc"});
  EXPECT_EQ(OverwriteQuestion(c.texts(), "/home/ann/report.doc"),
            "There is already a file of the same name in the destination folder:\r\r"
            "/home/ann/report.doc\r\r"
            "To replace the existing file, please click \"OK\".\r"
            "To cancel the process, please click \"Cancel\".");
  EXPECT_EQ(engine.files["/home/ann/report.doc"], "mine");
  EXPECT_EQ(engine.decodeCalls, 0);
  EXPECT_EQ(engine.files.count("/tmp/vaultmere-1000/report.doc.vma"), 0u);
  EXPECT_TRUE(c.state().buttonEnabled);

  view.answers = {true};
  c.Decrypt();
  EXPECT_EQ(engine.files["/home/ann/report.doc"], "plain");
}

TEST_F(SingleControllerTest, AFolderAtTheOutputNameIsReportedAsSuch) {
  SingleController& c = Make();
  EXPECT_EQ(c.state().heldFile, "File: report.doc");
  engine.folders.insert("/home/ann/report.doc/");
  c.SetPassword("secret");
  c.Decrypt();
  EXPECT_TRUE(view.questions.empty());
  EXPECT_EQ(view.messages, std::vector<std::string>{
                               "A folder of the file's name stands in the destination folder:\r\r"
                               "/home/ann/report.doc"});
  EXPECT_EQ(engine.decodeCalls, 0);
  EXPECT_TRUE(c.state().buttonEnabled);
}

TEST_F(SingleControllerTest, WrongPasswordThenTheRightOne) {
  SingleController& c = Make();
  c.SetOpenChecked(false);
  c.SetPassword("wrong");
  c.Decrypt();
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0], "Source file could not be decrypted,\rplease check password!");
  EXPECT_EQ(engine.files.count("/home/ann/report.doc"), 0u);
  EXPECT_EQ(engine.files.count("/tmp/vaultmere-1000/report.doc.vma"), 0u);
  const SingleState& s = c.state();
  EXPECT_FALSE(s.statusVisible);
  EXPECT_FALSE(s.progressVisible);
  EXPECT_TRUE(s.checkBoxesVisible);
  EXPECT_TRUE(s.buttonEnabled);
  EXPECT_TRUE(s.passwordEnabled);

  c.SetPassword("secret");
  c.Decrypt();
  EXPECT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(engine.files["/home/ann/report.doc"], "plain");
}

TEST_F(SingleControllerTest, EarlyFailuresShowTheirMessageAndRemoveTheCopy) {
  const struct {
    const char* name;
    std::function<void(FakeEngine&)> arrange;
    const char* message;
  } cases[] = {
      {"no payload", [](FakeEngine& e) { e.hasPayload = false; }, "Unable to extract source file!"},
      // A copy that cannot be written is no missing payload: its cause is told.
      {"copy not written", [](FakeEngine& e) { e.copyFails = true; },
       "Unable to extract source file!\r\rCannot write file /tmp/vaultmere-1000/report.doc.vma."},
      {"not a container", [](FakeEngine& e) { e.payloadIsContainer = false; },
       "Source file is unencrypted!"},
      {"folder not creatable", [](FakeEngine& e) { e.folderCreationFails = true; },
       "Source file could not be decrypted,\rplease check password!"},
      {"decoder out of memory", [](FakeEngine& e) { e.decodeRunsOutOfMemory = true; },
       "Source file could not be decrypted,\rplease check password!"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    FakeEngine e;
    cs.arrange(e);
    RecordingView v;
    SingleController sc(SingleSetup{"/inbox/report.doc.run", kTemp, kHome, false}, e, v);
    sc.SetDestination("/nowhere/deep");
    sc.SetPassword("secret");
    sc.Decrypt();
    ASSERT_EQ(v.messages.size(), 1u);
    EXPECT_EQ(v.messages[0], cs.message);
    EXPECT_TRUE(e.files.empty());
    EXPECT_TRUE(sc.state().buttonEnabled);
    EXPECT_FALSE(v.ended);
  }
}

TEST_F(SingleControllerTest, ShowsProgressWhileDecoding) {
  SingleController& c = Make();
  c.SetOpenChecked(false);
  engine.decodeSteps = {0, 37, 100};
  std::vector<int> seen;
  engine.duringDecode = [&](int) {
    EXPECT_EQ(view.last.statusText, "Decrypting file...");
    EXPECT_TRUE(view.last.statusVisible);
    EXPECT_TRUE(view.last.progressVisible);
    EXPECT_FALSE(view.last.checkBoxesVisible);
    seen.push_back(view.last.progress);
  };
  c.SetPassword("secret");
  c.Decrypt();
  EXPECT_EQ(seen, (std::vector<int>{0, 37, 100}));
  EXPECT_GE(view.pumps, 4);
}

TEST_F(SingleControllerTest, OpensTheFileAndEnds) {
  SingleController& c = Make();
  c.SetPassword("secret");
  c.Decrypt();
  EXPECT_TRUE(engine.Logged("open /home/ann/report.doc"));
  EXPECT_EQ(engine.IndexOf("shred"), -1);
  EXPECT_EQ(engine.files.count("/home/ann/report.doc"), 1u);
  EXPECT_EQ(view.last.statusText, "Running decrypted file...");
  EXPECT_FALSE(view.last.buttonEnabled);
  EXPECT_TRUE(view.ended);
}

TEST_F(SingleControllerTest, AFileNothingOpensIsKeptAndTheUserLearnsWhere) {
  SingleController& c = Make();
  engine.openFails = true;
  c.SetPassword("secret");
  c.Decrypt();
  EXPECT_EQ(engine.files.count("/home/ann/report.doc"), 1u);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0],
            "Saved as: /home/ann/report.doc\r\rNo program could open the file.");
  EXPECT_TRUE(view.ended);
}

TEST_F(SingleControllerTest, OpensWaitsAndShredsWhenBothAreChecked) {
  for (bool openFails : {false, true}) {
    SCOPED_TRACE(openFails ? "program cannot start" : "program runs");
    FakeEngine e;
    e.openFails = openFails;
    RecordingView v;
    std::vector<std::pair<std::string, int>> shredView;
    v.onRender = [&](const SingleState& s) {
      if (s.statusText == "Decrypted file is being deleted securely...")
        shredView.emplace_back(s.statusText, s.progress);
    };
    SingleController sc(SingleSetup{"/home/ann/report.doc.run", kTemp, kHome, false}, e, v);
    sc.SetDeleteChecked(true);
    sc.SetPassword("secret");
    sc.Decrypt();
    const int waited = e.IndexOf("open and wait /home/ann/report.doc");
    ASSERT_NE(waited, -1);
    EXPECT_LT(waited, e.IndexOf("shred /home/ann/report.doc"));
    EXPECT_EQ(e.files.count("/home/ann/report.doc"), 0u);
    EXPECT_TRUE(v.ended);
    ASSERT_FALSE(shredView.empty());
    EXPECT_EQ(shredView.front().second, 0);
    EXPECT_EQ(shredView.back().second, 100);  // 1000 per mille shown as 100
  }
}

TEST_F(SingleControllerTest, ASecondClickDuringTheDecodeStartsNothing) {
  SingleController& c = Make();
  c.SetOpenChecked(false);
  view.onPump = [&] { c.Decrypt(); };
  c.SetPassword("secret");
  c.Decrypt();
  EXPECT_EQ(engine.decodeCalls, 1);
  EXPECT_EQ(engine.files["/home/ann/report.doc"], "plain");
}

TEST_F(SingleControllerTest, ClosingDuringTheDecodeStopsItAndKeepsWhatWasThere) {
  EXPECT_TRUE(Make().RequestClose());  // nothing running: the window may close at once

  const struct {
    const char* name;
    bool existing;     // a file of the output's name stands there; its replacement was agreed
    bool beforeBlock;  // closed in the pump before the first block rather than half-way
  } cases[] = {
      {"new file, half-way", false, false},
      {"replacement agreed, half-way", true, false},
      {"replacement agreed, before the first block", true, true},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    FakeEngine e;
    e.folders.insert("/home/ann/");
    if (cs.existing) e.files["/home/ann/report.doc"] = "mine";
    RecordingView v;
    SingleController sc(SingleSetup{"/home/ann/report.doc.run", kTemp, kHome, false}, e, v);
    int refused = 0;
    v.onPump = [&] {
      if (!v.last.progressVisible || refused) return;
      if (cs.beforeBlock ? e.decodeCalls == 0 : v.last.progress == 50) refused = !sc.RequestClose();
    };
    sc.SetPassword("secret");
    sc.Decrypt();
    EXPECT_EQ(refused, 1);
    if (cs.existing) {
      EXPECT_EQ(e.files["/home/ann/report.doc"], "mine");
    } else {
      EXPECT_EQ(e.files.count("/home/ann/report.doc"), 0u);
    }
    EXPECT_EQ(e.files.count("/tmp/vaultmere-1000/report.doc.vma"), 0u);
    EXPECT_TRUE(v.messages.empty());  // the user stopped it; nothing failed
    EXPECT_EQ(e.IndexOf("open"), -1);
    EXPECT_TRUE(v.ended);
  }
}

TEST_F(SingleControllerTest, TheWindowStaysWhileAnOpenedProgramIsAwaited) {
  SingleController& c = Make();
  c.SetDeleteChecked(true);
  bool closable = true;
  view.onPump = [&] {
    if (view.last.statusText == "Running decrypted file...") closable = c.RequestClose();
  };
  c.SetPassword("secret");
  c.Decrypt();
  EXPECT_FALSE(closable);
  EXPECT_TRUE(engine.Logged("shred /home/ann/report.doc"));
  EXPECT_TRUE(view.ended);
}

}  // namespace
}  // namespace vm::stubs
