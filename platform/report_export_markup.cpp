// HTML, XHTML and RTF exports of a report.
#include <QBuffer>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/report_export_parts.h"

namespace platform::report_export {

namespace {

// Replaces &, <, > and " with entities and drops every code unit below 0x20 except tab and
// newline; it serves both the title and each line of a text, so a text is escaped after it is
// split at its newlines.
QString escapeXml(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      default:
        // Control characters other than tab are not allowed in XML.
        if (c.unicode() < 0x20 && c != '\t' && c != '\n') continue;
        out += c;
    }
  }
  return out;
}

// CSS length in report pixels with one decimal, e.g. 12.345 becomes "12.3px".
QString px(double v) { return QString::number(v, 'f', 1) + QLatin1String("px"); }

// "#rrggbb"; any alpha of the colour is dropped.
QString cssColor(const QColor& c) { return c.name(QColor::HexRgb); }

// Single quotes are removed from the family so it cannot end the quoted name early; a font without
// a point size (pointSizeF() not above 0) is written as 10pt.
QString fontCss(const QFont& f) {
  QString css = QStringLiteral("font-family:'%1';font-size:%2pt;")
                    .arg(QString(f.family()).remove('\''))
                    .arg(f.pointSizeF() > 0 ? f.pointSizeF() : 10);
  if (f.bold()) css += QLatin1String("font-weight:bold;");
  if (f.italic()) css += QLatin1String("font-style:italic;");
  if (f.underline()) css += QLatin1String("text-decoration:underline;");
  return css;
}

// No border for Qt::NoPen; any other pen is at least 1px wide, and every style but Qt::DotLine is
// drawn solid.
QString borderCss(const QPen& pen) {
  if (pen.style() == Qt::NoPen) return {};
  return QStringLiteral("border:%1 %2 %3;")
      .arg(px(std::max(1.0, pen.widthF())),
           pen.style() == Qt::DotLine ? QStringLiteral("dotted") : QStringLiteral("solid"),
           cssColor(pen.color()));
}

// The image embedded as base64 PNG, so the exported page needs no files beside it.
QString pngDataUri(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

}  // namespace

QByteArray html(const ReportDocument& document, bool xhtml) {
  // XHTML needs void elements closed; the same choice closes <img> below.
  const QString br = xhtml ? QStringLiteral("<br />") : QStringLiteral("<br>");
  QString out;
  if (xhtml) {
    out += QLatin1String(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n");
  } else {
    out += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n");
  }
  out += QStringLiteral("<title>%1</title>\n").arg(escapeXml(document.title));
  // Pages are positioned boxes and every item sits absolutely inside one at its recorded
  // report-pixel rect; white-space:pre keeps a text's blanks and its lines as recorded.
  out += QLatin1String(
      "<style type=\"text/css\">\n"
      "body { background: #808080; margin: 0; padding: 8px; }\n"
      ".page { position: relative; background: #ffffff; margin: 0 auto 8px auto; overflow: hidden; }\n"
      ".page div, .page img { position: absolute; box-sizing: border-box; }\n"
      ".t { white-space: pre; overflow: hidden; }\n"
      "</style>\n</head>\n<body>\n");
  for (int p = 0; p < document.pageCount(); ++p) {
    out += QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width:%2;height:%3;\">\n")
               .arg(p + 1)
               .arg(px(document.pageSize.width()), px(document.pageSize.height()));
    // A page laid out larger than the sheet is shown at its scale.
    const double escala = document.pages[p].scale;
    // Compared exactly: only a scale of exactly 1.0 skips the wrapper, and the test at the page's
    // end must match this one so the wrapper's div is closed.
    if (escala != 1.0)
      out += QStringLiteral("<div style=\"left:0;top:0;transform:scale(%1);transform-origin:0 0;\">\n")
                 .arg(escala, 0, 'f', 6);
    for (const RecordedItem& item : document.pages[p].items) {
      const QRectF& r = item.rect;
      QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                        .arg(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
      switch (item.kind) {
        case RecordedItem::Kind::Text: {
          QString style = box + fontCss(item.font) + QStringLiteral("color:%1;").arg(cssColor(item.color));
          // Any brush other than Qt::NoBrush colours a text's background, while a rectangle below
          // is filled only by a solid brush.
          if (item.brush.style() != Qt::NoBrush)
            style += QStringLiteral("background:%1;").arg(cssColor(item.brush.color()));
          if (item.alignment & Qt::AlignRight) style += QLatin1String("text-align:right;");
          if (item.alignment & Qt::AlignHCenter) style += QLatin1String("text-align:center;");
          // Trailing newlines are dropped first so a text does not end in an empty <br>.
          QStringList lines = cellText(item.text).split('\n');
          for (QString& l : lines) l = escapeXml(l);
          out += QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n").arg(style, lines.join(br));
          break;
        }
        case RecordedItem::Kind::Rect: {
          QString style = box + borderCss(item.pen);
          if (item.brush.style() == Qt::SolidPattern)
            style += QStringLiteral("background:%1;").arg(cssColor(item.brush.color()));
          out += QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
          break;
        }
        case RecordedItem::Kind::Line: {
          const double w = std::max(1.0, item.pen.widthF());
          // A line is horizontal when its rect is wider than tall; it becomes a zero-height box
          // with a top border.
          const bool horizontal = std::abs(r.height()) < std::abs(r.width());
          QRectF n = r.normalized();
          // The border is centred on the line: a 2px line at y=100 gets top 99 and covers 99 to
          // 101; a vertical one shifts left by half its width instead.
          QString style = horizontal
                              ? QStringLiteral("left:%1;top:%2;width:%3;height:0;border-top:%4 solid %5;")
                                    .arg(px(n.left()), px(n.top() - w / 2), px(n.width()), px(w),
                                         cssColor(item.pen.color()))
                              : QStringLiteral("left:%1;top:%2;width:0;height:%3;border-left:%4 solid %5;")
                                    .arg(px(n.left() - w / 2), px(n.top()), px(n.height()), px(w),
                                         cssColor(item.pen.color()));
          out += QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
          break;
        }
        case RecordedItem::Kind::Image:
          out += QStringLiteral("<img style=\"%1\" alt=\"\" src=\"%2\"%3>\n")
                     .arg(box, pngDataUri(item.image), xhtml ? QStringLiteral(" /") : QString());
          break;
      }
    }
    if (escala != 1.0) out += QLatin1String("</div>\n");
    out += QLatin1String("</div>\n");
  }
  out += QLatin1String("</body>\n</html>\n");
  // The declared charset of both prologs is UTF-8.
  return out.toUtf8();
}

namespace {

// RTF text: control characters escaped, characters beyond ASCII as \uN
// with a '?' fallback.
QString escapeRtf(const QString& s) {
  QString out;
  for (QChar c : s) {
    const ushort u = c.unicode();
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += QLatin1String("\\line ");
    } else if (c == '\t') {
      out += QLatin1String("\\tab ");
    } else if (u < 0x20) {
      continue;
    } else if (u < 0x80) {
      out += c;
    } else {
      out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
  }
  return out;
}

// 15 twips per report pixel, i.e. 1440 twips per inch at 96 pixels per inch; e.g. 10.4 px rounds
// to 156 twips.
int twips(double reportPixels) { return static_cast<int>(std::lround(reportPixels * 15)); }

}  // namespace

QByteArray rtf(const ReportDocument& document) {
  // Each row of the text grid becomes one paragraph; the grid's columns are not used, only the
  // rows and their cells.
  const TextGrid grid = textGrid(document);
  // Font family to its number in the font table, numbered in order of first use; the QMap sorts by
  // name, hence the rebuild by number when the table is written.
  QMap<QString, int> fonts;
  QList<QColor> colors{QColor(Qt::black)};
  auto fontIndex = [&](const QFont& f) {
    auto it = fonts.find(f.family());
    if (it != fonts.end()) return it.value();
    const int n = static_cast<int>(fonts.size());
    fonts.insert(f.family(), n);
    return n;
  };
  // Black is always entry 1; a colour is added on first use and matched exactly afterwards.
  auto colorIndex = [&](const QColor& c) {
    int i = static_cast<int>(colors.indexOf(c));
    if (i < 0) {
      colors << c;
      i = static_cast<int>(colors.size()) - 1;
    }
    return i + 1;  // entry 0 of the table is "auto"
  };
  QString body;
  // A change of page between consecutive rows starts a new RTF page.
  int page = 0;
  for (const TextRow& row : grid.rows) {
    if (row.page != page) {
      body += QLatin1String("\\page\n");
      page = row.page;
    }
    // Each text sits at a tab stop: left-aligned texts at their left edge,
    // right-aligned ones at a right tab on their right edge, centred ones at
    // a centre tab on their middle.
    struct Stop {
      int twips;
      const char* kind;
      const RecordedItem* item;
    };
    std::vector<Stop> stops;
    // A page laid out larger than the sheet is written at its scale.
    const double escala = document.pages[static_cast<size_t>(row.page)].scale;
    for (const TextCell& cell : row.cells) {
      const RecordedItem& t = *cell.item;
      if (t.alignment & Qt::AlignRight)
        stops.push_back({twips(escala * t.rect.right()), "\\tqr", &t});
      else if (t.alignment & Qt::AlignHCenter)
        stops.push_back({twips(escala * t.rect.center().x()), "\\tqc", &t});
      else
        stops.push_back({twips(escala * t.rect.left()), "", &t});
    }
    // Tabs advance left to right, so the stops and the texts after them must be in order of
    // position.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.twips < b.twips; });
    body += QLatin1String("\\pard\\plain");
    for (const Stop& stop : stops)
      if (stop.twips > 0) body += QStringLiteral("%1\\tx%2").arg(QLatin1String(stop.kind)).arg(stop.twips);
    body += ' ';
    for (const Stop& stop : stops) {
      const RecordedItem& t = *stop.item;
      const QFont& f = t.font;
      if (stop.twips > 0) body += QLatin1String("\\tab");
      // \fs is in half-points, scaled with the page: 9pt at scale 1 gives \fs18.
      body += QStringLiteral("{\\f%1\\fs%2\\cf%3%4%5%6 %7}")
                  .arg(fontIndex(f))
                  .arg(std::lround((f.pointSizeF() > 0 ? f.pointSizeF() : 10) * 2 * escala))
                  .arg(colorIndex(t.color))
                  .arg(f.bold() ? QStringLiteral("\\b") : QString(),
                       f.italic() ? QStringLiteral("\\i") : QString(),
                       f.underline() ? QStringLiteral("\\ul") : QString(), escapeRtf(cellText(t.text)));
    }
    body += QLatin1String("\\par\n");
  }
  QString out = QLatin1String("{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl");
  // The font table must not be empty even when the report has no texts and no font was used.
  if (fonts.isEmpty()) fonts.insert(QStringLiteral("Arial"), 0);
  QVector<QString> byIndex(fonts.size());
  for (auto it = fonts.begin(); it != fonts.end(); ++it) byIndex[it.value()] = it.key();
  for (int i = 0; i < byIndex.size(); ++i)
    out += QStringLiteral("{\\f%1\\fswiss %2;}").arg(i).arg(escapeRtf(byIndex[i]));
  out += QLatin1String("}\n{\\colortbl ;");
  for (const QColor& c : colors)
    out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
  out += QLatin1String("}\n");
  // Side and bottom margins are zero and tabs place the texts; the top margin is the scaled top of
  // the first row, so the first paragraph starts where its row was printed.
  out += QStringLiteral("\\paperw%1\\paperh%2\\margl0\\margr0\\margt%3\\margb0\n")
             .arg(twips(document.pageSize.width()))
             .arg(twips(document.pageSize.height()))
             .arg(grid.rows.empty() ? 0
                                    : twips(document.pages[static_cast<size_t>(grid.rows.front().page)].scale *
                                            grid.rows.front().top));
  if (document.pageSize.width() > document.pageSize.height()) out += QLatin1String("\\landscape\n");
  out += body + QLatin1String("}\n");
  return out.toLatin1();
}

}  // namespace platform::report_export
