#include "app/wizard_checks.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

const DateLocale kNoDates{U".", {}, {}, {}, {}, {}};

// The date formats and names of two locales as the window's toolkit gives them.
DateLocale German() {
  return MakeDateLocale(U"dd.MM.yy", U"dddd, d. MMMM yyyy",
                        {U"Januar", U"Februar", U"März", U"April", U"Mai", U"Juni", U"Juli",
                         U"August", U"September", U"Oktober", U"November", U"Dezember"},
                        {U"Jan.", U"Feb.", U"März", U"Apr.", U"Mai", U"Juni", U"Juli", U"Aug.",
                         U"Sept.", U"Okt.", U"Nov.", U"Dez."},
                        {U"Montag", U"Dienstag", U"Mittwoch", U"Donnerstag", U"Freitag",
                         U"Samstag", U"Sonntag"},
                        {U"Mo.", U"Di.", U"Mi.", U"Do.", U"Fr.", U"Sa.", U"So."});
}

DateLocale American() {
  return MakeDateLocale(U"M/d/yy", U"dddd, MMMM d, yyyy",
                        {U"January", U"February", U"March", U"April", U"May", U"June", U"July",
                         U"August", U"September", U"October", U"November", U"December"},
                        {}, {U"Monday", U"Tuesday", U"Wednesday", U"Thursday", U"Friday",
                             U"Saturday", U"Sunday"},
                        {});
}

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
      {"/out/backup.exe", true, true},
      {"/out/backup.EXE", true, false},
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

TEST(WizardChecksTest, DatesReadInTheLocalesFormats) {
  const DateLocale german = German();
  const DateLocale american = American();
  EXPECT_EQ(german.Separator, U".");
  EXPECT_EQ(american.Separator, U"/");
  const struct {
    const char32_t* text;
    bool german, american;
  } cases[] = {
      {U"24.12.26", true, false},
      {U"24.12.2026", true, false},
      {U"1.2.2026", true, false},
      {U"24.12", true, false},  // a day and month without a year
      {U"31.04", false, false},
      {U"29.02", true, false},
      {U"29.02.2023", false, false},
      {U"29.02.2024", true, false},
      {U"24.13.26", false, false},
      {U"24.12.", false, false},  // the trailing separator is the strength rule's to drop
      {U"Montag, 24. Dezember 2026", true, false},
      {U"montag, 24. dezember 2026", true, false},
      {U"12/24/26", false, true},
      {U"12/24", false, true},
      {U"Thursday, December 24, 2026", false, true},
      {U"24122026", false, false},
      {U"", false, false},
  };
  for (const auto& c : cases) {
    const std::u32string text = c.text;
    EXPECT_EQ(ReadsAsDate(text, german), c.german) << std::string(text.begin(), text.end());
    EXPECT_EQ(ReadsAsDate(text, american), c.american) << std::string(text.begin(), text.end());
  }
}

TEST(WizardChecksTest, ADateIsMeasuredWithoutItsSeparators) {
  const DateLocale german = German();
  const struct {
    const char* password;
    const char* measuredAs;
  } cases[] = {
      {"24.12.2026.", "24122026"},
      {"24.12.2026", "24122026"},
      {"24.12.", "2412"},  // the German way to write a day without a year
      {"24.12", "2412"},
      {"24.12.x2026", "24.12.x2026"},  // no date: the separators count
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PasswordStrength(c.password, german), PasswordStrength(c.measuredAs, kNoDates))
        << c.password;
  }
  EXPECT_GT(PasswordStrength("24.12.x2026", german), PasswordStrength("2412x2026", kNoDates));
}

}  // namespace
}  // namespace vm
