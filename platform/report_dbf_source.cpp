/*
 * Adapts the dBase cursor to the report's data source: field names are upper-cased before lookup,
 * the field's one-letter type code picks its kind, and text decodes the raw field from code page
 * 1252 and then reshapes it by that kind. A closed cursor reads as at its end and as having no
 * fields.
 */
#include "platform/report_dbf_source.h"

#include <QDate>

#include "platform/core/dbf_cursor.h"
#include "platform/qt_text.h"
#include "platform/report_formats.h"

namespace platform {

void DbfReportSource::first() { cursor_.first(); }

void DbfReportSource::next() { cursor_.next(); }

bool DbfReportSource::eof() const { return !cursor_.isOpen() || cursor_.eof(); }

int DbfReportSource::index(const QString& field) const {
  if (!cursor_.isOpen()) return -1;
  // Upper-cased, so "amount" and "Amount" both look up "AMOUNT".
  return cursor_.fieldIndex(field.toUpper().toStdString());
}

ReportFieldKind DbfReportSource::fieldKind(const QString& field) const {
  const int i = index(field);
  if (i < 0) return ReportFieldKind::Missing;
  // Five type codes count as numbers; any code not listed here falls back to a string.
  switch (cursor_.fieldDef(i).type) {
    case 'N':
    case 'F':
    case 'I':
    case '+':
    case 'O': return ReportFieldKind::Number;
    case 'M': return ReportFieldKind::Memo;
    case 'D': return ReportFieldKind::Date;
    case 'L': return ReportFieldKind::Logical;
    default: return ReportFieldKind::String;
  }
}

QString DbfReportSource::text(const QString& field) const {
  const int i = index(field);
  if (i < 0 || eof()) return {};
  QString value = fromCp1252(cursor_.text(i));
  switch (fieldKind(field)) {
    case ReportFieldKind::Number: return reportFormats().numberText(value.trimmed());
    case ReportFieldKind::Memo:
      return value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    case ReportFieldKind::Date: {
      // The stored date is read as yyyyMMdd text; a blank or malformed value gives an invalid
      // QDate, which is handed to the date format as it is.
      const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("yyyyMMdd"));
      return reportFormats().date(date);
    }
    default: {
      int n = static_cast<int>(value.size());
      while (n > 0 && value[n - 1] == ' ') --n;
      return value.left(n);
    }
  }
}

double DbfReportSource::number(const QString& field) const {
  const int i = index(field);
  if (i < 0 || eof() || fieldKind(field) != ReportFieldKind::Number) return 0;
  return cursor_.asFloat(i);
}

}  // namespace platform
