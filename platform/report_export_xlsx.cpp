// Excel (XLSX) export of a report through libxlsxwriter: the report's texts
// as a grid of cells, one row per printed line of text.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <xlsxwriter.h>

#include "platform/report_export_parts.h"

namespace platform::report_export {

bool xlsx(const ReportDocument& document, QByteArray& out, QString* error) {
  // libxlsxwriter writes to a path: it writes into a private temporary
  // folder and the caller puts the bytes in place atomically.
  QTemporaryDir dir;
  if (!dir.isValid()) {
    if (error) *error = QStringLiteral("no temporary folder for the workbook");
    return false;
  }
  const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("report.xlsx")));
  lxw_workbook* workbook = workbook_new(path.constData());
  if (!workbook) {
    if (error) *error = QStringLiteral("the workbook could not be created");
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  lxw_format* wrap = workbook_add_format(workbook);
  format_set_text_wrap(wrap);

  const TextGrid grid = textGrid(document);
  for (size_t c = 0; c < grid.columns.size(); ++c) {
    // Column widths follow the distance to the next column, about seven
    // report pixels per character.
    const double next = c + 1 < grid.columns.size() ? grid.columns[c + 1] : grid.columns[c] + 70;
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         std::clamp((next - grid.columns[c]) / 7.0, 2.0, 100.0), nullptr);
  }
  lxw_row_t row = 0;
  for (const TextRow& r : grid.rows) {
    for (const TextCell& cell : r.cells) {
      const QByteArray text = cell.item->text.toUtf8();
      lxw_format* format = cell.item->text.contains('\n') ? wrap
                           : cell.item->font.bold()       ? bold
                                                          : nullptr;
      worksheet_write_string(sheet, row, static_cast<lxw_col_t>(cell.column), text.constData(),
                             format);
    }
    ++row;
  }
  const lxw_error result = workbook_close(workbook);
  if (result != LXW_NO_ERROR) {
    if (error) *error = QString::fromUtf8(lxw_strerror(result));
    return false;
  }
  QFile file(QFile::decodeName(path));
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  out = file.readAll();
  return true;
}

}  // namespace platform::report_export
