#include "stubs/archive/archive_terminal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "stubs/archive/testing/zip_builder.h"
#include "stubs/common/engine_backend.h"
#include "stubs/common/testing/sfx_fixture.h"
#include "stubs/terminal/testing/scripted_terminal.h"

namespace vm::stubs {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::ScriptedTerminal;
using testing::WriteText;

class ArchiveTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::MakeArchiveProgram(dir, {{"Contracts/", ""},
                                      {"Contracts/Lease.pdf", "lease"},
                                      {"Contracts/Old/2019.pdf", "2019"},
                                      {"Notes.txt", "notes"}});
  }
  int Run(const std::vector<std::string>& arguments) {
    TerminalSession session(terminal, ParseTerminalOptions(arguments, true), false);
    return RunArchiveTerminal({dir / "bundle.run", dir / "temp/", dir / "home", false}, engine,
                              session);
  }
  std::vector<std::string> Extracted() const {
    std::vector<std::string> found;
    if (!fs::exists(dir / "out")) return found;
    for (const auto& e : fs::recursive_directory_iterator(dir / "out"))
      if (e.is_regular_file()) found.push_back(fs::relative(e.path(), dir / "out").string());
    std::sort(found.begin(), found.end());
    return found;
  }

  testing::StubFolder dir;
  EngineBackend engine{nullptr};
  ScriptedTerminal terminal;
};

TEST_F(ArchiveTerminalTest, ListsAndExtractsWhatIsChosen) {
  const std::string out = dir / "out";
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::deque<std::string> lines;
    int exitCode;
    std::vector<std::string> extracted;
  } cases[] = {
      {"everything",
       {"--password-stdin", "--output", out},
       {"pw"},
       0,
       {"Contracts/Lease.pdf", "Contracts/Old/2019.pdf", "Notes.txt"}},
      {"one entry and a folder",
       {"--password-stdin", "-o", out, "Notes.txt", "Contracts/Old"},
       {"pw"},
       0,
       {"Contracts/Old/2019.pdf", "Notes.txt"}},
      {"destination typed",
       {"--password-stdin"},
       {"pw", out},
       0,
       {"Contracts/Lease.pdf", "Contracts/Old/2019.pdf", "Notes.txt"}},
      {"a name the archive lacks",
       {"--password-stdin", "-o", out, "Notes.txt", "Missing.txt"},
       {"pw"},
       1,
       {}},
      {"wrong password", {"--password-stdin", "-o", out}, {"nope", "pw"}, 1, {}},
      {"list only", {"--password-stdin", "--list", "-o", out}, {"pw"}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "out");
    terminal = ScriptedTerminal();
    terminal.inputIsTerminal = false;
    terminal.lines = c.lines;
    EXPECT_EQ(Run(c.arguments), c.exitCode);
    EXPECT_EQ(Extracted(), c.extracted);
    // The decrypted archive never outlives the run.
    EXPECT_TRUE(fs::is_empty(dir / "temp"));
    if (c.exitCode == 0) {
      EXPECT_EQ(std::vector<std::string>(terminal.said.begin(), terminal.said.begin() + 4),
                (std::vector<std::string>{"Contracts/Lease.pdf", "Contracts/Old/2019.pdf",
                                          "Notes.txt", "Files in the archive: 3"}));
    }
  }
}

TEST_F(ArchiveTerminalTest, RetriesOnATerminalAndAsksBeforeReplacing) {
  WriteText(dir / "out/Notes.txt", "mine");
  WriteText(dir / "out/Contracts/Lease.pdf", "mine too");
  terminal.hidden = {"nope", "pw"};
  terminal.lines = {dir / "out", "n", "y"};  // Lease.pdf first: kept; Notes.txt replaced
  EXPECT_EQ(Run({}), 1);
  EXPECT_TRUE(terminal.Told("Password incorrect"));
  EXPECT_EQ(ReadText(dir / "out/Contracts/Lease.pdf"), "mine too");
  EXPECT_EQ(ReadText(dir / "out/Notes.txt"), "notes");
  EXPECT_EQ(ReadText(dir / "out/Contracts/Old/2019.pdf"), "2019");
  EXPECT_EQ(terminal.said.back(), "2 of 3 files have been successfully decrypted!");
  EXPECT_TRUE(terminal.Told("Not replaced: Contracts/Lease.pdf"));
  EXPECT_EQ(terminal.statuses.back(), "Archive file is being securely deleted...");
  EXPECT_TRUE(fs::is_empty(dir / "temp"));
}

TEST_F(ArchiveTerminalTest, AStopShredsTheDecryptedArchive) {
  for (const char* where : {"at the destination question", "during the extraction"}) {
    SCOPED_TRACE(where);
    fs::remove_all(dir / "out");
    terminal = ScriptedTerminal();
    terminal.hidden = {"pw"};
    terminal.lines = {dir / "out"};
    const bool atQuestion = std::string(where).starts_with("at");
    terminal.beforeRead = [&](const std::string& prompt) {
      if (atQuestion && prompt.starts_with("Destination")) terminal.stopSignal = 2;
    };
    // During the extraction: once its status shows.
    if (!atQuestion) {
      terminal.onProgress = [&](const std::string& status) {
        if (status == "Extracting files...") terminal.stopSignal = 2;
      };
    }
    EXPECT_EQ(Run({}), 130);
    EXPECT_TRUE(terminal.Told("Stopped."));
    EXPECT_TRUE(Extracted().empty());
    EXPECT_TRUE(fs::is_empty(dir / "temp"));
    EXPECT_EQ(terminal.statuses.back(), "Archive file is being securely deleted...");
  }
}

}  // namespace
}  // namespace vm::stubs
