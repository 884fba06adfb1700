#pragma once
// Inside the report exports: the writers of each format, producing the
// file's bytes, and the text grid that the tabular formats share.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "platform/report_recording.h"

namespace platform::report_export {

struct TextCell {
  int column = 0;  // index into TextGrid::columns
  const RecordedItem* item = nullptr;
};

struct TextRow {
  int page = 0;
  double top = 0;
  std::vector<TextCell> cells;  // left to right
};

// The texts of the report as rows (texts whose first lines stand level
// with the topmost of the row, half a line's height at least, page by page,
// top to bottom) and columns (the left edges of the texts, close edges
// merged; an edge that fewer texts start at than reach across it from the
// left with their painted text is no column, and its texts fall into the
// column they lie in).
struct TextGrid {
  std::vector<double> columns;  // left edges
  std::vector<double> widths;   // widest text box of each column, report pixels
  std::vector<TextRow> rows;
};
TextGrid textGrid(const ReportDocument& document);

// A text as a cell holds it: without the line breaks it ends in (a memo's
// last line ends in one), which print nothing.
QString cellText(const QString& text);
// A text as one line: its lines joined by blanks.
QString singleLine(const QString& text);
// The text of an item as a spreadsheet cell holds it: with its own line
// breaks only (not those word wrap made on the page), by cellText.
QString sheetText(const RecordedItem& item);

// The value of a text that reads wholly as a number in the report's format
// (never of a text the recording marks as no number), with the decimals it
// was printed with: the spreadsheet formats store it as a number.
std::optional<double> cellNumber(const ReportDocument& document, const RecordedItem& item, int* decimals);

QByteArray plainText(const ReportDocument& document);
QByteArray csv(const ReportDocument& document);
QByteArray dif(const ReportDocument& document);
QByteArray sylk(const ReportDocument& document);
QByteArray html(const ReportDocument& document, bool xhtml);
QByteArray rtf(const ReportDocument& document);
bool xlsx(const ReportDocument& document, QByteArray& out, QString* error);
bool pdf(const ReportDocument& document, QByteArray& out, QString* error);
QByteArray svgPage(const ReportDocument& document, int page);
QByteArray picturePage(const ReportDocument& document, int page, const char* format);

}  // namespace platform::report_export
