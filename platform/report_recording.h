#pragma once
// The laid-out pages of a report: what is drawn where, in report pixels
// (1/96 inch) from the top left corner of the sheet. The preview, the
// printer, PDF and the picture exports paint it; the text exports read its
// texts; tests assert on it.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/report_formats.h"

class QFontMetricsF;
class QPainter;

namespace platform {

// Report pixels per inch and per millimetre.
inline constexpr double kReportDpi = 96.0;
inline constexpr double kPixelsPerMm = kReportDpi / 25.4;
inline double mmToPixels(double mm) { return mm * kPixelsPerMm; }

struct RecordedItem {
  enum class Kind { Text, Rect, Line, Image };
  Kind kind = Kind::Text;
  QRectF rect;              // Line: from rect.topLeft() to rect.bottomRight()
  QString element;          // name of the element or band that drew it
  // Text: the lines as laid out (already wrapped), joined by "\n".
  QString text;
  // Text broken by word wrap: the text as given, with only its own line
  // breaks; empty when word wrap broke no line. The value a spreadsheet
  // cell holds: the breaks that fit the text to its box on the page are no
  // part of it.
  QString unwrapped;
  QFont font;               // point size as designed
  QColor color = Qt::black; // text colour
  Qt::Alignment alignment = Qt::AlignLeft;
  // Text: never a number, whatever it reads like (a data text of a
  // character, memo, date or logical field); the spreadsheet export keeps
  // it a string.
  bool notNumber = false;
  QPen pen = QPen(Qt::NoPen);
  QBrush brush;             // Text: background, Qt::NoBrush when transparent
  QImage image;
};

struct RecordedPage {
  std::vector<RecordedItem> items;
  // The items are in the pixels of the page the report was laid out on;
  // the sheet shows them at this scale (below 1 for a layout that was made
  // larger than the sheet so as to fit it whole).
  double scale = 1.0;
  // Every text of the page in drawing order.
  QStringList texts() const;
};

struct ReportDocument {
  QString title;
  QSizeF pageSize;  // the sheet, report pixels
  std::vector<RecordedPage> pages;
  // The formats its dates, times and numbers were written in.
  ReportFormats formats;

  int pageCount() const { return static_cast<int>(pages.size()); }
};

// The part of a line of text that shows in a box of the given width: the
// characters that lie inside it (within a pixel), with the line aligned in
// the box as it is painted; skipped receives where the part starts,
// relative to the box's left edge.
QString visibleLine(const QFontMetricsF& metrics, const QString& line, double width, Qt::Alignment alignment,
                    double* skipped);

// Paints a page with the painter already scaled so that one unit is one
// report pixel of the sheet (the page's own scale is applied here). Fonts
// are sized for the painter's device so that text keeps its design size in
// report pixels at any resolution.
void paintRecordedPage(QPainter& painter, const RecordedPage& page);

// A page drawn into a picture at the given scale (1 = 96 dpi), white paper.
QImage renderRecordedPage(const ReportDocument& document, int page, double scale = 1.0);

}  // namespace platform
