#pragma once
// How reports write dates, times and numbers: the program's own formats,
// never the process locale. The program installs its settings once at
// start-up (setReportFormats); every report run and export reads them.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace platform {

struct ReportFormats {
  // QDate / QTime format strings (day, month and year digits; month and
  // day names, if used, come out in English).
  QString dateFormat = QStringLiteral("dd/MM/yyyy");
  QString timeFormat = QStringLiteral("H:mm:ss");
  QChar decimalSeparator = QLatin1Char(',');

  QString date(const QDate& date) const;
  QString time(const QTime& time) const;
  // The date, a blank and the time.
  QString dateTime(const QDateTime& moment) const;
  // A number with the given decimals, without grouping; with decimals < 0
  // as many as it needs (up to 15 significant digits).
  QString number(double value, int decimals = -1) const;
  // A number as dBase and QString::number write it ("-12.50") in this
  // format ("-12,50"), keeping its decimals; any other text is returned as
  // it is.
  QString numberText(const QString& plain) const;
  // The value of a text that is wholly a number in this format (blanks
  // around it allowed): an optional minus, digits, and optionally the
  // decimal separator and digits. Texts with a leading zero before other
  // digits ("007"), more than 15 digits, or anything else are not numbers.
  // decimals, when given, receives the number of digits after the separator.
  std::optional<double> parseNumber(const QString& text, int* decimals = nullptr) const;
};

// The formats of the program; Spanish by default.
const ReportFormats& reportFormats();
void setReportFormats(const ReportFormats& formats);

}  // namespace platform
