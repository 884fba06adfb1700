/*
 * Looks up fields of the in-memory rows by name without regard to case; the column index, or -1,
 * is where fieldKind, text and number all start. Number fields return 0 unless numeric, and
 * otherwise the trimmed display text read as a double.
 */
#include "platform/report_data_source.h"

#include "platform/report_formats.h"

namespace platform {

int MemoryDataSource::column(const QString& field) const {
  for (int i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name.compare(field, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

ReportFieldKind MemoryDataSource::fieldKind(const QString& field) const {
  int c = column(field);
  return c < 0 ? ReportFieldKind::Missing : fields_[c].kind;
}

QString MemoryDataSource::text(const QString& field) const {
  int c = column(field);
  // A row shorter than the field list gives an empty text for its missing columns, as do an
  // unknown field and a position past the last row.
  if (c < 0 || eof() || c >= rows_[row_].size()) return {};
  if (fields_[c].kind == ReportFieldKind::Number) return reportFormats().numberText(rows_[row_][c]);
  return rows_[row_][c];
}

double MemoryDataSource::number(const QString& field) const {
  if (fieldKind(field) != ReportFieldKind::Number) return 0;
  return text(field).trimmed().toDouble();
}

}  // namespace platform
