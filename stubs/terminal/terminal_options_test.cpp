#include "stubs/terminal/terminal_options.h"

#include <gtest/gtest.h>

namespace vm::stubs {
namespace {

TEST(TerminalOptions, ReadsTheScriptOptionsAndNames) {
  const TerminalOptions o = ParseTerminalOptions(
      {"--password-stdin", "-o", "out", "--yes", "a.txt", "--", "--list"}, true);
  EXPECT_EQ(o.error, UsageError::kNone);
  EXPECT_TRUE(o.passwordStdin);
  EXPECT_EQ(o.output, "out");
  EXPECT_TRUE(o.yes);
  EXPECT_FALSE(o.list);
  EXPECT_EQ(o.names, (std::vector<std::string>{"a.txt", "--list"}));
  EXPECT_TRUE(o.WantsTerminal());

  EXPECT_EQ(ParseTerminalOptions({"--output=/srv"}, false).output, "/srv");
  EXPECT_FALSE(ParseTerminalOptions({}, false).WantsTerminal());
  EXPECT_FALSE(ParseTerminalOptions({"--help"}, false).WantsTerminal());
  for (const char* option : {"--terminal", "--list", "--yes", "--password-stdin"})
    EXPECT_TRUE(ParseTerminalOptions({option}, false).WantsTerminal()) << option;
}

TEST(TerminalOptions, UsageErrorsNameTheArgument) {
  const struct {
    std::vector<std::string> arguments;
    bool takesNames;
    UsageError error;
    const char* argument;
  } cases[] = {
      {{"--bogus"}, true, UsageError::kUnknownOption, "--bogus"},
      {{"-x"}, false, UsageError::kUnknownOption, "-x"},
      {{"report.doc"}, false, UsageError::kUnexpectedArgument, "report.doc"},
      {{"--output"}, false, UsageError::kOutputNeedsFolder, "--output"},
      {{"-o", ""}, true, UsageError::kOutputNeedsFolder, "-o"},
  };
  for (const auto& c : cases) {
    const TerminalOptions o = ParseTerminalOptions(c.arguments, c.takesNames);
    EXPECT_EQ(o.error, c.error) << c.argument;
    EXPECT_EQ(o.errorArgument, c.argument);
  }
}

}  // namespace
}  // namespace vm::stubs
