#include "stubs/single/single_terminal.h"

#include <gtest/gtest.h>

#include "stubs/common/testing/fake_engine.h"
#include "stubs/terminal/testing/scripted_terminal.h"

namespace vm::stubs {
namespace {

using testing::FakeEngine;
using testing::ScriptedTerminal;

constexpr char kProgram[] = "/inbox/report.doc.run";
constexpr char kOutput[] = "/inbox/report.doc";

class SingleTerminalTest : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& arguments, bool german = false) {
    engine.folders.insert("/inbox/");
    TerminalSession session(terminal, ParseTerminalOptions(arguments, false), german);
    return RunSingleTerminal({kProgram, "/tmp/vaultmere-1000/", "/home/ann", german}, engine,
                             session);
  }
  FakeEngine engine;
  ScriptedTerminal terminal;
};

TEST_F(SingleTerminalTest, AsksAgainAfterAWrongPasswordAndDecryptsIntoTheProgramsFolder) {
  terminal.hidden = {"nope", "secret"};
  terminal.lines = {""};  // the default destination
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(engine.files[kOutput], "plain");
  EXPECT_EQ(terminal.said,
            (std::vector<std::string>{"File: report.doc", "Saved as: /inbox/report.doc"}));
  EXPECT_EQ(terminal.prompts, (std::vector<std::string>{
                                  "Password: ", "Destination folder [/inbox/]: ", "Password: "}));
  EXPECT_TRUE(terminal.Told("Source file could not be decrypted,\nplease check password!"));
  EXPECT_TRUE(terminal.Told("Wrong password."));
  EXPECT_EQ(terminal.statuses, std::vector<std::string>{"Decrypting file..."});
  // The encrypted copy is gone after both attempts.
  EXPECT_EQ(engine.files.size(), 1u);
}

TEST_F(SingleTerminalTest, ScriptsGiveTheirAnswersBeforehand) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::deque<std::string> lines;
    bool inputIsTerminal;
    int exitCode;
    const char* output;  // where the plain file lands, or null for nowhere
    int decodes;
  } cases[] = {
      {"password from stdin", {"--password-stdin"}, {"secret"}, false, 0, kOutput, 1},
      {"wrong password from stdin: no retry",
       {"--password-stdin"},
       {"nope", "secret"},
       false,
       1,
       nullptr,
       1},
      {"empty password from stdin", {"--password-stdin"}, {""}, false, 1, nullptr, 0},
      {"no stdin at all", {"--password-stdin"}, {}, false, 1, nullptr, 0},
      {"destination given",
       {"--password-stdin", "--output", "/srv/share"},
       {"secret"},
       false,
       0,
       "/srv/share/report.doc",
       1},
      {"destination typed after the password",
       {"--password-stdin"},
       {"secret", "/srv/typed"},
       false,
       0,
       "/srv/typed/report.doc",
       1},
      {"home folder typed",
       {"--password-stdin"},
       {"secret", "~/docs"},
       false,
       0,
       "/home/ann/docs/report.doc",
       1},
      {"no terminal and no --password-stdin", {}, {"secret"}, false, 1, nullptr, 0},
      {"list only", {"--list"}, {"secret"}, true, 0, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine = FakeEngine();
    terminal = ScriptedTerminal();
    terminal.lines = c.lines;
    terminal.inputIsTerminal = c.inputIsTerminal;
    EXPECT_EQ(Run(c.arguments), c.exitCode);
    EXPECT_EQ(engine.decodeCalls, c.decodes);
    size_t plainFiles = 0;
    for (const auto& [path, content] : engine.files) plainFiles += content == "plain";
    EXPECT_EQ(plainFiles, c.output ? 1u : 0u);
    if (c.output) {
      EXPECT_EQ(engine.files[c.output], "plain");
    }
    EXPECT_EQ(terminal.said.front(), "File: report.doc");
  }
  EXPECT_TRUE(terminal.prompts.empty());  // --list asks nothing
}

TEST_F(SingleTerminalTest, AsksBeforeReplacingAFileUnlessTold) {
  const struct {
    std::vector<std::string> arguments;
    std::deque<std::string> lines;  // password, destination, answer
    bool german;
    bool replaced;
    bool asked;
  } cases[] = {
      {{"--password-stdin"}, {"secret", "", "y"}, false, true, true},
      {{"--password-stdin"}, {"secret", "", " YES "}, false, true, true},
      {{"--password-stdin"}, {"secret", "", "n"}, false, false, true},
      {{"--password-stdin"}, {"secret", ""}, false, false, true},  // no answer is no
      {{"--password-stdin"}, {"secret", "", "j"}, true, true, true},
      {{"--password-stdin"}, {"secret", "", "ja"}, false, false, true},  // German only in German
      {{"--password-stdin", "--yes"}, {"secret"}, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.size() > 2 ? c.lines[2] : "(none)");
    engine = FakeEngine();
    terminal = ScriptedTerminal();
    engine.files[kOutput] = "mine";
    terminal.lines = c.lines;
    EXPECT_EQ(Run(c.arguments, c.german), c.replaced ? 0 : 1);
    EXPECT_EQ(engine.files[kOutput], c.replaced ? "plain" : "mine");
    const std::string question = c.german ? "Vorhandene Datei ersetzen: /inbox/report.doc? [j/N] "
                                          : "Replace the existing file /inbox/report.doc? [y/N] ";
    EXPECT_EQ(terminal.prompts.back() == question, c.asked);
    EXPECT_EQ(terminal.Told("nothing was decrypted"), !c.replaced);
  }
}

TEST_F(SingleTerminalTest, AStopDuringTheDecodeLeavesNothing) {
  engine.decodeSteps = {0, 30, 60, 100};
  engine.duringDecode = [&](int step) {
    if (step == 30) terminal.stopSignal = 2;
  };
  terminal.lines = {"secret"};
  EXPECT_EQ(Run({"--password-stdin", "--output", "/srv"}), 130);
  EXPECT_EQ(engine.files.count("/srv/report.doc"), 0u);
  EXPECT_TRUE(terminal.Told("Stopped."));
  EXPECT_EQ(engine.files.size(), 0u);  // the encrypted copy went too

  // A stop at the destination question ends before anything is decoded.
  engine = FakeEngine();
  terminal = ScriptedTerminal();
  terminal.hidden = {"secret"};
  terminal.beforeRead = [&](const std::string& prompt) {
    if (prompt.starts_with("Destination")) terminal.stopSignal = 15;
  };
  EXPECT_EQ(Run({}), 143);
  EXPECT_EQ(engine.decodeCalls, 0);
}

}  // namespace
}  // namespace vm::stubs
