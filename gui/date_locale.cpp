#include "gui/date_locale.h"

#include <QLocale>
#include <functional>

namespace vm::gui {
namespace {

std::vector<std::u32string> Names(int count, const std::function<QString(int)>& name) {
  std::vector<std::u32string> names;
  for (int i = 1; i <= count; ++i) names.push_back(name(i).toStdU32String());
  return names;
}

}  // namespace

DateLocale CurrentDateLocale() {
  const QLocale locale;
  return MakeDateLocale(
      locale.dateFormat(QLocale::ShortFormat).toStdU32String(),
      locale.dateFormat(QLocale::LongFormat).toStdU32String(),
      Names(12, [&](int month) { return locale.monthName(month, QLocale::LongFormat); }),
      Names(12, [&](int month) { return locale.monthName(month, QLocale::ShortFormat); }),
      Names(7, [&](int day) { return locale.dayName(day, QLocale::LongFormat); }),
      Names(7, [&](int day) { return locale.dayName(day, QLocale::ShortFormat); }));
}

}  // namespace vm::gui
