#include "gui/date_locale.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace vm::gui {

namespace {

QString SeparatorOf(const QString& format) {
  for (const QChar c : format) {
    if (!c.isLetter()) return QString(c);
  }
  return QStringLiteral("/");
}

// The short format and its relatives: "dd.MM.yyyy" also as "d.M.yyyy", "dd.MM.yy", "d.M.yy".
QStringList DateFormats(const QLocale& locale) {
  const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
  QStringList formats{shortFormat, locale.dateFormat(QLocale::LongFormat)};
  QString loose = shortFormat;
  loose.replace(QStringLiteral("dd"), QStringLiteral("d"))
      .replace(QStringLiteral("MM"), QStringLiteral("M"));
  formats << loose;
  for (const QString& base : QStringList{shortFormat, loose}) {
    QString other = base;
    if (base.contains(QStringLiteral("yyyy")))
      other.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    else
      other.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    formats << other;
  }
  formats.removeDuplicates();
  return formats;
}

}  // namespace

DateLocale CurrentDateLocale() {
  const QLocale locale;
  const QString separator = SeparatorOf(locale.dateFormat(QLocale::ShortFormat));
  const QStringList formats = DateFormats(locale);
  DateLocale dates;
  dates.Separator = separator.toStdU32String();
  dates.ReadsAsDate = [locale, formats](const std::u32string& text) {
    const QString candidate = QString::fromStdU32String(text);
    for (const QString& format : formats) {
      if (locale.toDate(candidate, format).isValid()) return true;
    }
    return false;
  };
  return dates;
}

}  // namespace vm::gui
