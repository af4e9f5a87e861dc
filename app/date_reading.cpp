#include "app/date_reading.h"

#include <algorithm>
#include <optional>

namespace vm {
namespace {

bool IsPatternLetter(char32_t c) {
  return c == U'd' || c == U'M' || c == U'y';
}

bool IsLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c > 0x7F;
}

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

char32_t Folded(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  return c;
}

bool SameLetters(std::u32string_view a, std::u32string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char32_t x, char32_t y) { return Folded(x) == Folded(y); });
}

std::u32string ReplaceAll(std::u32string text, const std::u32string& from,
                          const std::u32string& to) {
  for (std::size_t at = text.find(from); at != std::u32string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::u32string OtherYearLength(const std::u32string& format) {
  return format.find(U"yyyy") != std::u32string::npos ? ReplaceAll(format, U"yyyy", U"yy")
                                                       : ReplaceAll(format, U"yy", U"yyyy");
}

// The format without its year and the separator that joins the year to the rest.
std::u32string WithoutYear(std::u32string format) {
  const std::size_t start = format.find(U'y');
  if (start == std::u32string::npos) return format;
  std::size_t end = format.find_first_not_of(U'y', start);
  if (end == std::u32string::npos) end = format.size();
  if (end < format.size() && !IsLetter(format[end])) {
    ++end;
  } else if (start > 0 && !IsLetter(format[start - 1])) {
    format.erase(start - 1, end - start + 1);
    return format;
  }
  format.erase(start, end - start);
  return format;
}

struct Fields {
  int day = 0, month = 0;
  std::optional<int> year;
};

class Reader {
 public:
  Reader(const std::u32string& format, const std::u32string& text, const DateLocale& locale)
      : format_(format), text_(text), locale_(locale) {}

  bool Reads() {
    Fields fields;
    return Match(0, 0, fields);
  }

 private:
  // Matches the format from `f` against the text from `t`, trying every length a field may take.
  bool Match(std::size_t f, std::size_t t, Fields fields) {
    if (f == format_.size()) return t == text_.size() && Valid(fields);
    const char32_t c = format_[f];
    if (c == U'\'') {
      const std::size_t close = format_.find(U'\'', f + 1);
      const std::size_t end = close == std::u32string::npos ? format_.size() : close;
      const std::u32string literal = format_.substr(f + 1, end - f - 1);
      if (text_.compare(t, literal.size(), literal) != 0) return false;
      return Match(std::min(end + 1, format_.size()), t + literal.size(), fields);
    }
    if (!IsPatternLetter(c)) {
      return t < text_.size() && text_[t] == c && Match(f + 1, t + 1, fields);
    }
    std::size_t run = 1;
    while (f + run < format_.size() && format_[f + run] == c) ++run;
    const std::size_t next = f + run;
    if (c != U'y' && run >= 3) {
      const bool longName = run >= 4;
      const auto& names = c == U'M' ? (longName ? locale_.MonthNames : locale_.ShortMonthNames)
                                    : (longName ? locale_.DayNames : locale_.ShortDayNames);
      for (std::size_t i = 0; i < names.size(); ++i) {
        const std::u32string& name = names[i];
        if (name.empty() || t + name.size() > text_.size()) continue;
        if (!SameLetters(std::u32string_view(text_).substr(t, name.size()), name)) continue;
        Fields with = fields;
        if (c == U'M') with.month = static_cast<int>(i) + 1;
        if (Match(next, t + name.size(), with)) return true;
      }
      return false;
    }
    std::size_t fewest = run, most = run;
    if (c == U'y') {
      if (run != 2 && run != 4) fewest = 1, most = 4;
    } else if (run == 1) {
      most = 2;
    }
    for (std::size_t length = most; length >= fewest; --length) {
      if (t + length > text_.size()) continue;
      int value = 0;
      bool digits = true;
      for (std::size_t k = 0; k < length && digits; ++k) {
        digits = IsDigit(text_[t + k]);
        value = value * 10 + static_cast<int>(text_[t + k] - U'0');
      }
      if (!digits) continue;
      Fields with = fields;
      if (c == U'd') with.day = value;
      if (c == U'M') with.month = value;
      if (c == U'y') with.year = length == 2 ? 1900 + value : value;
      if (Match(next, t + length, with)) return true;
    }
    return false;
  }

  static bool Valid(const Fields& fields) {
    if (fields.month < 1 || fields.month > 12 || fields.day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int days = kDays[fields.month - 1];
    if (fields.month == 2) {
      // Without a year, the 29th of February is a date of some year.
      const int year = fields.year.value_or(2000);
      if ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) days = 29;
    }
    return fields.day <= days;
  }

  const std::u32string& format_;
  const std::u32string& text_;
  const DateLocale& locale_;
};

}  // namespace

DateLocale MakeDateLocale(const std::u32string& shortFormat, const std::u32string& longFormat,
                          std::vector<std::u32string> monthNames,
                          std::vector<std::u32string> shortMonthNames,
                          std::vector<std::u32string> dayNames,
                          std::vector<std::u32string> shortDayNames) {
  DateLocale locale;
  locale.Separator = U"/";
  for (char32_t c : shortFormat) {
    if (!IsLetter(c)) {
      locale.Separator = std::u32string(1, c);
      break;
    }
  }
  const std::u32string loose = ReplaceAll(ReplaceAll(shortFormat, U"dd", U"d"), U"MM", U"M");
  for (const std::u32string& format :
       {shortFormat, longFormat, loose, OtherYearLength(shortFormat), OtherYearLength(loose),
        WithoutYear(shortFormat), WithoutYear(loose)}) {
    if (!format.empty() &&
        std::find(locale.Formats.begin(), locale.Formats.end(), format) == locale.Formats.end()) {
      locale.Formats.push_back(format);
    }
  }
  locale.MonthNames = std::move(monthNames);
  locale.ShortMonthNames = std::move(shortMonthNames);
  locale.DayNames = std::move(dayNames);
  locale.ShortDayNames = std::move(shortDayNames);
  return locale;
}

bool ReadsAsDate(const std::u32string& text, const DateLocale& locale) {
  if (text.empty()) return false;
  return std::any_of(locale.Formats.begin(), locale.Formats.end(),
                     [&](const std::u32string& format) {
                       return Reader(format, text, locale).Reads();
                     });
}

}  // namespace vm
