// Whether a text reads as a date in the user's locale, for the strength meter. The locale comes
// as data (its formats and names), so the rule holds the same under every face.
#pragma once

#include <string>
#include <vector>

namespace vm {

// The date formats of a locale in the usual pattern letters: d, dd (day), ddd, dddd (day name),
// M, MM (month), MMM, MMMM (month name), y to yyyy (year); text in single quotes and every
// other character stand for themselves.
struct DateLocale {
  std::u32string Separator;              // of the short format; empty when it has none
  std::vector<std::u32string> Formats;   // every format a text may be written in
  std::vector<std::u32string> MonthNames, ShortMonthNames;  // January first
  std::vector<std::u32string> DayNames, ShortDayNames;      // any order
};

// The locale of the given short and long formats and names. A date may be written in either
// format; the short one also without leading zeros, with a two- or four-digit year, and without
// its year (a day and month as in "24.12").
DateLocale MakeDateLocale(const std::u32string& shortFormat, const std::u32string& longFormat,
                          std::vector<std::u32string> monthNames,
                          std::vector<std::u32string> shortMonthNames,
                          std::vector<std::u32string> dayNames,
                          std::vector<std::u32string> shortDayNames);

// True when `text` reads, whole, as a valid date in one of the locale's formats.
bool ReadsAsDate(const std::u32string& text, const DateLocale& locale);

}  // namespace vm
