// Excel (XLSX) export of a report through libxlsxwriter: the report's texts
// as a grid of cells, one row per printed line of text; numbers as numbers.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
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
  lxw_format* wrap = workbook_add_format(workbook);
  format_set_text_wrap(wrap);
  // Formats by boldness and number of decimals, made once each.
  std::map<std::pair<bool, int>, lxw_format*> formats;
  auto format = [&](bool bold, int decimals) -> lxw_format* {
    if (!bold && decimals <= 0) return nullptr;
    lxw_format*& f = formats[{bold, decimals}];
    if (!f) {
      f = workbook_add_format(workbook);
      if (bold) format_set_bold(f);
      if (decimals > 0) {
        const QByteArray code = "0." + QByteArray(decimals, '0');
        format_set_num_format(f, code.constData());
      }
    }
    return f;
  };

  const TextGrid grid = textGrid(document);
  for (size_t c = 0; c < grid.columns.size(); ++c) {
    // About seven report pixels per character.
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         std::clamp(std::ceil(grid.widths[c] / 7.0) + 1, 2.0, 100.0), nullptr);
  }
  lxw_row_t row = 0;
  for (const TextRow& r : grid.rows) {
    for (const TextCell& cell : r.cells) {
      const RecordedItem& t = *cell.item;
      const auto col = static_cast<lxw_col_t>(cell.column);
      // A text that reads wholly as a number in the report's format goes
      // out as a number, with the decimals it was printed with, so that
      // the sheet can sum it.
      int decimals = 0;
      if (const std::optional<double> number = cellNumber(document, t, &decimals)) {
        worksheet_write_number(sheet, row, col, *number, format(t.font.bold(), decimals));
        continue;
      }
      const QString shown = sheetText(t);
      const QByteArray text = shown.toUtf8();
      worksheet_write_string(sheet, row, col, text.constData(),
                             shown.contains('\n') ? wrap : format(t.font.bold(), 0));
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
