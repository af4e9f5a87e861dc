#include "platform/windows_command_line.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// After <windows.h>, which it needs.
#include <shellapi.h>

#include "platform/wide_path.h"
#endif

namespace vm::platform {
namespace {

struct QuotingCase {
  const char* argument;
  const char* quoted;
};

// Each argument with the text that must stand for it on a command line.
constexpr QuotingCase kQuotingCases[] = {
    {"plain", "plain"},
    {R"(C:\Program Files\Vaultmere\vaultmere.exe)", R"("C:\Program Files\Vaultmere\vaultmere.exe")"},
    {"", R"("")"},
    {"tab\there", "\"tab\there\""},
    {"line\nbreak", "\"line\nbreak\""},
    {R"(say "hi")", R"("say \"hi\"")"},
    {R"(")", R"("\"")"},
    // Backslashes are literal unless a quote follows them.
    {R"(C:\folder\)", R"(C:\folder\)"},
    {R"(a\\b)", R"(a\\b)"},
    {R"(C:\my folder\)", R"("C:\my folder\\")"},
    {R"(C:\my folder\\)", R"("C:\my folder\\\\")"},
    {R"(back\"quote)", R"("back\\\"quote")"},
    {R"(two\\"quote)", R"("two\\\\\"quote")"},
    {R"(\\server\share\a b)", R"("\\server\share\a b")"},
    {"Grüße aus Köln", "\"Grüße aus Köln\""},
};

TEST(WindowsCommandLineTest, QuotesEachArgumentAsTheParserReadsIt) {
  for (const QuotingCase& c : kQuotingCases) {
    EXPECT_EQ(QuotedWindowsArgument(c.argument), c.quoted) << c.argument;
  }
}

TEST(WindowsCommandLineTest, TheProgramComesFirstInQuotesThenTheArguments) {
  EXPECT_EQ(WindowsCommandLine(R"(C:\a b\setup.exe)", {"/S", "x y"}),
            R"("C:\a b\setup.exe" /S "x y")");
  EXPECT_EQ(WindowsCommandLine(R"(C:\setup.exe)", {}), R"("C:\setup.exe")");
}

#ifdef _WIN32
// The system's own parser gives back every argument of the table, in order, from one line.
TEST(WindowsCommandLineTest, CommandLineToArgvWReadsBackEveryArgument) {
  std::vector<std::string> arguments;
  for (const QuotingCase& c : kQuotingCases) arguments.emplace_back(c.argument);
  const std::wstring line =
      Utf8ToWide(WindowsCommandLine(R"(C:\Program Files\x\program.exe)", arguments));
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(line.c_str(), &count);
  ASSERT_NE(argv, nullptr);
  ASSERT_EQ(count, static_cast<int>(arguments.size()) + 1);
  EXPECT_EQ(WideToUtf8(argv[0]), R"(C:\Program Files\x\program.exe)");
  for (size_t i = 0; i < arguments.size(); ++i) {
    EXPECT_EQ(WideToUtf8(argv[i + 1]), arguments[i]) << "argument " << i;
  }
  LocalFree(argv);
}
#endif

}  // namespace
}  // namespace vm::platform
