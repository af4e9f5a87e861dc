#include "shellext/commands.h"

#include <gtest/gtest.h>

#include "shellext/program_path.h"

namespace vm::shellext {
namespace {

TEST(CommandsTest, OnlyOffsetZeroRunsAndStringVerbsAreRefused) {
  static const char verbText[] = "open";
  struct Case {
    std::uintptr_t verb;
    InvokeCheck expected;
  };
  const Case cases[] = {
      {0, InvokeCheck::kRun},
      {1, InvokeCheck::kUnknownOffset},
      {0xFFFF, InvokeCheck::kUnknownOffset},
      {0x10000, InvokeCheck::kNamedVerb},
      {reinterpret_cast<std::uintptr_t>(verbText), InvokeCheck::kNamedVerb},
      // A verb address whose low 32 bits look like a small number is still an address.
      {static_cast<std::uintptr_t>(uint64_t{1} << 32 | 0x1234), InvokeCheck::kNamedVerb},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckInvokeVerb(c.verb), c.expected) << c.verb;
}

TEST(CommandsTest, OnlyTheWideHelpTextOfCommandZeroGetsText) {
  EXPECT_EQ(CheckCommandString(0, kWideHelpTextRequest), CommandStringCheck::kCopyHelpText);
  for (unsigned request : {0u, 1u, 2u, 4u, 6u}) {
    EXPECT_EQ(CheckCommandString(0, request), CommandStringCheck::kNothing) << request;
  }
  EXPECT_EQ(CheckCommandString(1, kWideHelpTextRequest), CommandStringCheck::kUnknownCommand);
}

TEST(CommandsTest, ThePictureLiesInTheProgramsFolder) {
  EXPECT_EQ(BesideProgram(u"C:\\Program Files\\Vaultmere\\vaultmere.exe", u"shell.bmp"),
            u"C:\\Program Files\\Vaultmere\\shell.bmp");
  EXPECT_EQ(BesideProgram(u"C:vaultmere.exe", u"shell.bmp"), u"C:shell.bmp");
  EXPECT_EQ(BesideProgram(u"/usr/bin/vaultmere", u"shell.bmp"), u"/usr/bin/shell.bmp");
  EXPECT_EQ(BesideProgram(u"vaultmere.exe", u"shell.bmp"), u"");
  EXPECT_EQ(BesideProgram(u"", u"shell.bmp"), u"");
}

}  // namespace
}  // namespace vm::shellext
