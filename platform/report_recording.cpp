#include "platform/report_recording.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace platform {

QStringList RecordedPage::texts() const {
  QStringList out;
  for (const RecordedItem& item : items)
    if (item.kind == RecordedItem::Kind::Text) out << item.text;
  return out;
}

namespace {

// The font for painting on the painter's device: its point size is turned so
// that, through the painter's scale to report pixels, the text keeps the size
// it has at 96 dpi.
QFont deviceFont(const QFont& font, const QPainter& painter) {
  QFont f = font;
  const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
  if (font.pointSizeF() > 0) f.setPointSizeF(font.pointSizeF() * kReportDpi / dpi);
  return f;
}

}  // namespace

QString visibleLine(const QFontMetricsF& metrics, const QString& line, double width, Qt::Alignment alignment,
                    double* skipped) {
  *skipped = 0;
  const double full = metrics.horizontalAdvance(line);
  if (full <= width) return line;
  // Where the line starts relative to the box's left edge.
  const double start = alignment & Qt::AlignRight ? width - full
                       : alignment & Qt::AlignHCenter ? (width - full) / 2
                                                      : 0;
  // A character is kept when it lies inside the box (within a pixel): a
  // letter cut in half reads as another letter, and in a document's text
  // it would run on into the next column's.
  constexpr double kSlack = 1;
  qsizetype first = 0, last = line.size();
  while (first < line.size() && start + metrics.horizontalAdvance(line.left(first)) < -kSlack) ++first;
  while (last > first && start + metrics.horizontalAdvance(line.left(last)) > width + kSlack) --last;
  *skipped = start + metrics.horizontalAdvance(line.left(first));
  return line.mid(first, last - first);
}

void paintRecordedPage(QPainter& painter, const RecordedPage& page) {
  painter.save();
  painter.scale(page.scale, page.scale);
  for (const RecordedItem& item : page.items) {
    switch (item.kind) {
      case RecordedItem::Kind::Rect:
        painter.setPen(item.pen);
        painter.setBrush(item.brush);
        painter.drawRect(item.rect);
        break;
      case RecordedItem::Kind::Line:
        painter.setPen(item.pen);
        painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
        break;
      case RecordedItem::Kind::Image:
        painter.drawImage(item.rect, item.image);
        break;
      case RecordedItem::Kind::Text: {
        if (item.brush.style() != Qt::NoBrush) painter.fillRect(item.rect, item.brush);
        if (item.text.isEmpty()) break;
        painter.save();
        painter.setClipRect(item.rect, Qt::IntersectClip);
        painter.setFont(deviceFont(item.font, painter));
        painter.setPen(item.color);
        // Line spacing as the layout measured it, at 96 dpi.
        QImage measure(1, 1, QImage::Format_ARGB32);
        measure.setDotsPerMeterX(qRound(kReportDpi / 0.0254));
        measure.setDotsPerMeterY(qRound(kReportDpi / 0.0254));
        const QFontMetricsF metrics(item.font, &measure);
        const double line = metrics.height();
        const QStringList lines = item.text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
          // Only the characters that show are drawn: the clip cuts the last
          // of them, and a document's text (PDF, SVG) holds no hidden text
          // running on under the next column.
          double skipped = 0;
          const QString shown = visibleLine(metrics, lines[i], item.rect.width(), item.alignment, &skipped);
          const double top = item.rect.top() + i * line;
          if (shown.size() == lines[i].size()) {
            painter.drawText(QRectF(item.rect.left(), top, item.rect.width(), line),
                             int(item.alignment) | Qt::AlignTop | Qt::TextDontClip, shown);
          } else {
            painter.drawText(QRectF(item.rect.left() + skipped, top, metrics.horizontalAdvance(shown) + 1, line),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, shown);
          }
        }
        painter.restore();
        break;
      }
    }
  }
  painter.restore();
}

QImage renderRecordedPage(const ReportDocument& document, int page, double scale) {
  const QSize size = (document.pageSize * scale).toSize();
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.setDotsPerMeterX(qRound(kReportDpi * scale / 0.0254));
  image.setDotsPerMeterY(qRound(kReportDpi * scale / 0.0254));
  image.fill(Qt::white);
  if (page < 0 || page >= document.pageCount()) return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.scale(scale, scale);
  paintRecordedPage(painter, document.pages[page]);
  return image;
}

}  // namespace platform
