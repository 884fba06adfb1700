#pragma once
// A dBase table cursor as the data source of a report: the report walks the
// cursor in its current index order, range, filter and master link.
//
// A sub-detail over a linked detail table either uses a cursor with its own
// master link (DbfCursor::setMasterLink) as a plain source, or an unlinked
// cursor with ReportBand::setMasterLink; both print the same rows.

#include "platform/report_data_source.h"

namespace platform {

class DbfCursor;

class DbfReportSource : public ReportDataSource {
 public:
  // The cursor stays the caller's and must be open while the report runs.
  explicit DbfReportSource(DbfCursor& cursor) : cursor_(cursor) {}

  void first() override;
  void next() override;
  bool eof() const override;

  // Character fields without their trailing blanks, numbers without their
  // leading blanks and with the program's decimal separator, memos with
  // "\n" line breaks, dates in the program's date format (report_formats.h);
  // texts converted from code page 1252.
  ReportFieldKind fieldKind(const QString& field) const override;
  QString text(const QString& field) const override;
  double number(const QString& field) const override;

 private:
  int index(const QString& field) const;
  DbfCursor& cursor_;
};

}  // namespace platform
