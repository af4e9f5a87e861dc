#include "app/wizard_checks.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

const DateLocale kNoDates{U".", nullptr};

TEST(WizardChecksTest, OutputAndArchivePaths) {
  const struct {
    const char* path;
    bool output;
    bool archive;
  } cases[] = {
      {"/home/u/data/", true, false},
      {"/home/u/data?/", false, false},
      {"", false, false},
      {"/a>b", false, false},
      {"/a|b", false, false},
      {"/a*b", false, false},
      {"/a<b", false, false},
      {"/a\"b", false, false},
      {"/out/backup.run", true, true},
      {"/out/backup.RUN", true, false},
      {".run", true, true},
      {"/out/backup.run.txt", true, false},
      {"/out/ba?ckup.run", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUsableOutputPath(c.path), c.output) << c.path;
    EXPECT_EQ(IsUsableArchivePath(c.path), c.archive) << c.path;
  }
}

TEST(WizardChecksTest, StrengthFollowsTheFormula) {
  const struct {
    const char* password;
    int position;
  } cases[] = {
      {"", 0},       {"aaaaaaa", 0},  // collapses to one character
      {"  a \t", 0},                  // trimmed to one character
      {"ab", 2},                      // (1.9 / 2 + 10) * 1 / 648
      {"Aa1!", 11},                   // 18 * 4 / 648
      {"aAbB", 7},                    // letters only: (2.1 + 1.9) / 2 + 10, L = 4
      {"aab", 2},                     // collapses to "ab"
      {"abab", 4},                    // two distinct of four: g = 5
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PasswordStrengthPosition(c.password, kNoDates), c.position) << c.password;
  }
  // Every class and 64 distinct characters reach the top.
  std::string best;
  for (char c = '0'; best.size() < 64; ++c) best.push_back(c);  // "0" to "o"
  EXPECT_NEAR(PasswordStrength(best, kNoDates), 1.0f, 1e-5f);
  // An umlaut counts as "other" and as one character, not as its bytes.
  EXPECT_EQ(PasswordStrengthPosition("äa", kNoDates), PasswordStrengthPosition("!a", kNoDates));
}

TEST(WizardChecksTest, ADateIsMeasuredWithoutItsSeparators) {
  std::u32string asked;
  const DateLocale german{U".", [&asked](const std::u32string& text) {
                            asked = text;
                            return text == U"24.12.2026";
                          }};
  // Without its separators "24.12.2026." is "24122026": digits only.
  EXPECT_EQ(PasswordStrength("24.12.2026.", german), PasswordStrength("24122026", kNoDates));
  EXPECT_EQ(asked, U"24.12.2026");
  EXPECT_GT(PasswordStrength("24.12.x2026", german), PasswordStrength("2412x2026", kNoDates));
}

}  // namespace
}  // namespace vm
