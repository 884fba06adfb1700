/*
 * Keeps one process-wide ReportFormats in a function-local static and turns dates, times and
 * numbers to and from text with it. QString::number writes numbers with a dot; numberText then
 * puts in the configured separator. parseNumber goes the other way: splitNumber checks the shape,
 * and the text is converted through a dot form. setReportFormats copies the settings in and
 * replaces unusable ones with the struct's defaults. reportFormats returns a reference to that
 * same object, so later readers see the change.
 */
#include "platform/report_formats.h"

#include <QLocale>
#include <QRegularExpression>

namespace platform {

namespace {

ReportFormats& current() {
  static ReportFormats formats;
  return formats;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Splits "-12.50" (with the given separator) into its parts; false when the
// text is not of that shape.
bool splitNumber(const QString& text, QChar separator, bool& negative, QString& whole,
                 QString& fraction) {
  int i = 0;
  negative = i < text.size() && text[i] == QLatin1Char('-');
  if (negative) ++i;
  const int wholeStart = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  whole = text.mid(wholeStart, i - wholeStart);
  fraction.clear();
  // An empty whole part rejects "", "-" and ".5": at least one digit must come before the
  // separator.
  if (whole.isEmpty()) return false;
  if (i == text.size()) return true;
  if (text[i] != separator) return false;
  const int fractionStart = ++i;
  while (i < text.size() && isDigit(text[i])) ++i;
  fraction = text.mid(fractionStart, i - fractionStart);
  // The separator must be followed by digits and nothing else, so "12." and "12.5x" fail, even
  // though whole and fraction are already filled.
  return !fraction.isEmpty() && i == text.size();
}

}  // namespace

QString ReportFormats::date(const QDate& d) const {
  // QLocale::c() keeps month and day names out of the process locale; an invalid date gives an
  // empty text.
  return d.isValid() ? QLocale::c().toString(d, dateFormat) : QString();
}

QString ReportFormats::time(const QTime& t) const {
  return t.isValid() ? QLocale::c().toString(t, timeFormat) : QString();
}

QString ReportFormats::dateTime(const QDateTime& moment) const {
  // An invalid part leaves its side empty, but the blank between them is still written.
  return date(moment.date()) + QLatin1Char(' ') + time(moment.time());
}

QString ReportFormats::number(double value, int decimals) const {
  // With decimals < 0, ten fixed decimals are written and the trailing zeros are trimmed: 2.5
  // gives "2.5000000000" and then "2.5"; 3.0 ends as "3".
  QString plain = QString::number(value, 'f', decimals < 0 ? 10 : decimals);
  if (decimals < 0 && plain.contains(QLatin1Char('.'))) {
    while (plain.endsWith(QLatin1Char('0'))) plain.chop(1);
    if (plain.endsWith(QLatin1Char('.'))) plain.chop(1);
  }
  // A value that rounds to zero prints without its sign.
  if (plain.startsWith(QLatin1Char('-')) && !plain.contains(QRegularExpression(QStringLiteral("[1-9]"))))
    plain.remove(0, 1);
  // With the default separator, -0.001 at 2 decimals becomes "0.00" above and "0,00" here.
  return numberText(plain);
}

QString ReportFormats::numberText(const QString& plain) const {
  bool negative = false;
  QString whole, fraction;
  // Only the check uses the trimmed text; a text not of the dot shape, such as "1e+20", comes back
  // untouched.
  if (!splitNumber(plain.trimmed(), QLatin1Char('.'), negative, whole, fraction)) return plain;
  QString out = negative ? QStringLiteral("-") + whole : whole;
  if (!fraction.isEmpty()) out += decimalSeparator + fraction;
  return out;
}

std::optional<double> ReportFormats::parseNumber(const QString& text, int* decimals) const {
  bool negative = false;
  QString whole, fraction;
  if (!splitNumber(text.trimmed(), decimalSeparator, negative, whole, fraction)) return std::nullopt;
  // "007" is a code, not seven; beyond 15 digits a double loses digits.
  if (whole.size() > 1 && whole[0] == QLatin1Char('0')) return std::nullopt;
  if (whole.size() + fraction.size() > 15) return std::nullopt;
  bool ok = false;
  const double value =
      (whole + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction)).toDouble(&ok);
  if (!ok) return std::nullopt;
  // Trailing zeros count, so "3,10" reports 2 decimals.
  if (decimals) *decimals = static_cast<int>(fraction.size());
  return negative ? -value : value;
}

const ReportFormats& reportFormats() { return current(); }

void setReportFormats(const ReportFormats& formats) {
  const ReportFormats defaults;
  ReportFormats& f = current();
  f = formats;
  // A setting left empty or unusable falls back to its default: a digit,
  // sign or blank as decimal separator would make numbers unreadable.
  if (f.dateFormat.trimmed().isEmpty()) f.dateFormat = defaults.dateFormat;
  if (f.timeFormat.trimmed().isEmpty()) f.timeFormat = defaults.timeFormat;
  const QChar s = f.decimalSeparator;
  if (s.isNull() || s.isSpace() || isDigit(s) || s == QLatin1Char('-') || s == QLatin1Char('+'))
    f.decimalSeparator = defaults.decimalSeparator;
}

}  // namespace platform
