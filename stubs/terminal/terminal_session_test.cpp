#include "stubs/terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "stubs/terminal/testing/scripted_terminal.h"

namespace vm::stubs {
namespace {

using testing::ScriptedTerminal;

TEST(TerminalSession, TheDestinationComesFromTheOptionsTheAnswerOrTheDefault) {
  const std::string cwd = std::filesystem::current_path().string();
  const struct {
    std::vector<std::string> arguments;
    std::deque<std::string> lines;
    std::optional<std::string> folder;
    bool asked;
  } cases[] = {
      {{}, {""}, "/prog/", true},
      {{}, {}, "/prog/", true},  // the end of the input takes the default
      {{}, {"  /srv/a  "}, "/srv/a", true},
      {{}, {"rel/x"}, cwd + "/rel/x", true},  // typed at a terminal: below the working folder
      {{}, {"~/docs"}, "~/docs", true},       // left for the controller, which knows home
      {{"--output", "given"}, {}, cwd + "/given", false},
      {{"--yes"}, {"/not/asked"}, "/prog/", false},
  };
  for (const auto& c : cases) {
    ScriptedTerminal terminal;
    terminal.lines = c.lines;
    TerminalSession session(terminal, ParseTerminalOptions(c.arguments, false), false);
    EXPECT_EQ(session.Destination("/prog/"), c.folder);
    EXPECT_EQ(terminal.prompts.size(), c.asked ? 1u : 0u);
  }
}

TEST(TerminalSession, ThePasswordIsReadOnceFromStdinOrHiddenFromTheTerminal) {
  {
    ScriptedTerminal terminal;
    terminal.inputIsTerminal = false;
    terminal.lines = {"first", "second"};
    TerminalSession session(terminal, ParseTerminalOptions({"--password-stdin"}, false), false);
    EXPECT_EQ(session.Password(false), "first");
    EXPECT_EQ(session.Password(true), std::nullopt);  // a script gets no second try
  }
  {
    ScriptedTerminal terminal;
    terminal.hidden = {"typed", ""};
    TerminalSession session(terminal, ParseTerminalOptions({}, false), true);
    EXPECT_EQ(session.Password(false), "typed");
    EXPECT_EQ(session.Password(true), std::nullopt);  // an empty line gives up
    EXPECT_EQ(terminal.prompts, (std::vector<std::string>{"Passwort: ", "Passwort: "}));
    EXPECT_TRUE(terminal.Told("Falsches Passwort."));
  }
  {
    ScriptedTerminal terminal;
    terminal.inputIsTerminal = false;
    TerminalSession session(terminal, ParseTerminalOptions({}, false), false);
    EXPECT_EQ(session.Password(false), std::nullopt);
    EXPECT_TRUE(terminal.Told("--password-stdin"));
  }
}

}  // namespace
}  // namespace vm::stubs
