#pragma once
// A small table report shared by the report tests: 30 rows on a custom
// 100 x 150 mm sheet with 10 mm margins, a page header (title label and page
// number), a detail band (number and name) and a sub-detail band driven by
// need data (one line per row).

#include <QStringList>
#include <memory>

#include "platform/report.h"
#include "platform/report_data_source.h"

namespace reporttest {

struct SampleReport {
  platform::MemoryDataSource rows{{{"N", platform::ReportFieldKind::Number},
                                   {"NOMBRE", platform::ReportFieldKind::String}}};
  platform::Report report;
  platform::ReportBand* header = nullptr;
  platform::ReportBand* detail = nullptr;
  platform::ReportBand* sub = nullptr;
  int subPending = 0;  // sub-detail lines still to print for the current row
  int runs = 0;        // report before-print calls

  explicit SampleReport(int rowCount = 30);
  // "Fila 1", "Fila 2", ...
  static QString name(int row) { return QStringLiteral("Fila %1").arg(row); }
  // "Nota 1", ...: the sub-detail text of a row.
  static QString note(int row) { return QStringLiteral("Nota %1").arg(row); }
};

// Every text of the recording, page by page.
QStringList allTexts(const platform::ReportDocument& document);

}  // namespace reporttest
