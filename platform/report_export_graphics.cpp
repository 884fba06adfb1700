// PDF, SVG and picture exports of a report: the recorded pages painted.
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "platform/report_export_parts.h"

namespace platform::report_export {

bool pdf(const ReportDocument& document, QByteArray& out, QString* error) {
  out.clear();
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Tesaluma"));
    const QSizeF mm = document.pageSize / kPixelsPerMm;
    writer.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter, QString(),
                                               QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) {
      if (error) *error = QStringLiteral("the PDF writer could not start");
      return false;
    }
    const double scale = writer.resolution() / kReportDpi;
    for (int p = 0; p < document.pageCount(); ++p) {
      if (p > 0) writer.newPage();
      painter.save();
      painter.scale(scale, scale);
      paintRecordedPage(painter, document.pages[p]);
      painter.restore();
    }
    painter.end();
  }
  buffer.close();
  if (out.isEmpty()) {
    if (error) *error = QStringLiteral("the PDF writer wrote nothing");
    return false;
  }
  return true;
}

QByteArray svgPage(const ReportDocument& document, int page) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setResolution(static_cast<int>(kReportDpi));
  generator.setSize(document.pageSize.toSize());
  generator.setViewBox(QRectF(QPointF(0, 0), document.pageSize));
  generator.setTitle(document.title);
  QPainter painter;
  if (!painter.begin(&generator)) return {};
  painter.fillRect(QRectF(QPointF(0, 0), document.pageSize), Qt::white);
  paintRecordedPage(painter, document.pages[page]);
  painter.end();
  return bytes;
}

QByteArray picturePage(const ReportDocument& document, int page, const char* format) {
  const QImage image = renderRecordedPage(document, page, 1.0);
  QByteArray bytes;
  // A bitmap is written a scan line at a time and is never larger than the
  // image in memory and its headers: room for it all at once spares the
  // buffer a copy of everything written so far at each of its growths.
  if (qstrcmp(format, "BMP") == 0) bytes.reserve(image.sizeInBytes() + 1024);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format, 90)) return {};
  return bytes;
}

}  // namespace platform::report_export
