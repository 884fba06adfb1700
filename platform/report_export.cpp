#include "platform/report_export.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

#include "platform/core/files.h"
#include "platform/qt_text.h"
#include "platform/report.h"
#include "platform/report_export_parts.h"

namespace platform {

namespace report_export {

namespace {

// Left edges closer than this share a column (report pixels).
constexpr double kColumnTolerance = 6;
// Report pixels per character of the plain-text export.
constexpr double kCharWidth = 7;

QByteArray cp1252(const QString& s) {
  const std::string bytes = toCp1252(s);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Where the painted text of an item ends on the right: a box is often
// wider than its text (a label as wide as the band), and only the text
// reaches across the columns to its right.
double paintedRight(const RecordedItem& item) {
  double w = 0;
  for (const QString& line : item.text.split('\n')) w = std::max(w, Report::textWidth(item.font, line));
  if (item.alignment & Qt::AlignRight) return item.rect.right();
  if (item.alignment & Qt::AlignHCenter) return std::min(item.rect.right(), item.rect.center().x() + w / 2);
  return std::min(item.rect.right(), item.rect.left() + w);
}

// A text as the plain-text export writes it: one line, without the blanks
// it starts with (a label's padding): its place is its column's.
QString txtText(const QString& text) {
  QString s = singleLine(text);
  qsizetype blanks = 0;
  while (blanks < s.size() && s[blanks] == ' ') ++blanks;
  return s.mid(blanks);
}

}  // namespace

QString cellText(const QString& text) {
  QString s = text;
  while (s.endsWith('\n')) s.chop(1);
  return s;
}

QString singleLine(const QString& text) {
  QString s = cellText(text);
  s.replace('\n', ' ');
  return s;
}

QString sheetText(const RecordedItem& item) { return cellText(item.unwrapped.isEmpty() ? item.text : item.unwrapped); }

std::optional<double> cellNumber(const ReportDocument& document, const RecordedItem& item, int* decimals) {
  if (item.notNumber) return std::nullopt;
  return document.formats.parseNumber(item.text, decimals);
}

TextGrid textGrid(const ReportDocument& document) {
  TextGrid grid;
  std::vector<const RecordedItem*> all;
  for (int p = 0; p < document.pageCount(); ++p) {
    // A row is the texts whose first lines stand level with the row's
    // first (the topmost): at least half of the lower line's height lies
    // beside it. So texts of one row in different sizes share it whether
    // they hang from one top (a data row) or stand on one foot (a heading
    // set smaller to fit its column).
    std::vector<const RecordedItem*> texts;
    for (const RecordedItem& item : document.pages[p].items)
      if (item.kind == RecordedItem::Kind::Text && !item.text.trimmed().isEmpty()) texts.push_back(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const RecordedItem* a, const RecordedItem* b) {
      return a->rect.top() < b->rect.top();
    });
    double rowTop = 0, rowHeight = 0;
    for (const RecordedItem* t : texts) {
      const double height = Report::textHeight(t->font);
      const double beside = std::min(rowTop + rowHeight, t->rect.top() + height) - std::max(rowTop, t->rect.top());
      if (grid.rows.empty() || grid.rows.back().page != p || beside < 0.5 * std::min(height, rowHeight)) {
        grid.rows.push_back(TextRow{p, t->rect.top(), {}});
        rowTop = t->rect.top();
        rowHeight = height;
      }
      grid.rows.back().cells.push_back(TextCell{0, t});
      all.push_back(t);
    }
  }
  std::stable_sort(all.begin(), all.end(), [](const RecordedItem* a, const RecordedItem* b) {
    return a->rect.left() < b->rect.left();
  });

  // Candidate columns: left edges, close ones merged. A candidate becomes a
  // column unless more texts reach across it from the left than start at
  // it: then it is a text placed inside another column (a total under its
  // figures, a title over several columns) and its texts join the column
  // they fall in instead of adding an empty one to every row. A text
  // reaches as far as its painted text, not its box.
  std::priority_queue<double, std::vector<double>, std::greater<double>> rights;
  for (size_t i = 0; i < all.size();) {
    const double edge = all[i]->rect.left();
    while (!rights.empty() && rights.top() <= edge + kColumnTolerance) rights.pop();
    const size_t across = rights.size();
    size_t j = i;
    while (j < all.size() && all[j]->rect.left() - edge < kColumnTolerance) rights.push(paintedRight(*all[j++]));
    if (j - i >= across) grid.columns.push_back(edge);
    i = j;
  }

  for (TextRow& row : grid.rows) {
    std::stable_sort(row.cells.begin(), row.cells.end(), [](const TextCell& a, const TextCell& b) {
      return a.item->rect.left() < b.item->rect.left();
    });
    int last = -1;
    for (TextCell& cell : row.cells) {
      auto it = std::upper_bound(grid.columns.begin(), grid.columns.end(),
                                 cell.item->rect.left() + 1e-6);
      int column = std::max(0, static_cast<int>(it - grid.columns.begin()) - 1);
      // Two texts falling into one column keep their order in the next one.
      cell.column = std::max(column, last + 1);
      last = cell.column;
    }
  }
  // A row pushed past the last column widens the grid.
  const size_t placed = grid.columns.size();
  size_t width = placed;
  for (const TextRow& row : grid.rows)
    if (!row.cells.empty()) width = std::max(width, size_t(row.cells.back().column + 1));
  while (grid.columns.size() < width) grid.columns.push_back(grid.columns.empty() ? 0 : grid.columns.back() + 1);

  // Widths: the widest text box of the column that keeps out of the next
  // one; boxes that reach across (titles) do not widen it.
  grid.widths.assign(grid.columns.size(), 0);
  std::vector<double> widest(grid.columns.size(), 0);
  for (const TextRow& row : grid.rows)
    for (const TextCell& cell : row.cells) {
      const size_t c = static_cast<size_t>(cell.column);
      const double w = cell.item->rect.width();
      widest[c] = std::max(widest[c], w);
      const bool reachesNext =
          c + 1 < placed && cell.item->rect.right() > grid.columns[c + 1] + kColumnTolerance;
      if (!reachesNext) grid.widths[c] = std::max(grid.widths[c], w);
    }
  for (size_t c = 0; c < grid.columns.size(); ++c)
    if (grid.widths[c] <= 0) grid.widths[c] = c + 1 < placed ? grid.columns[c + 1] - grid.columns[c] : widest[c];
  return grid;
}

QByteArray plainText(const ReportDocument& document) {
  const TextGrid grid = textGrid(document);
  // The character each column starts at: where its left edge falls, or
  // further right where a text before it needs the room (its characters
  // and a blank) up to the first column its painted text leaves free. So
  // every text of a column starts (or, right-aligned, ends) at the same
  // character, under its heading, and a text reaching over a few columns
  // (a title, a heading wider than its column) pushes only the columns it
  // reaches.
  const size_t n = grid.columns.size();
  std::vector<int> start(n, 0), inner(n, 0);  // inner: the widest text that keeps to its column
  std::vector<std::vector<std::pair<size_t, int>>> needs(n);  // by column: (text's column, its length)
  for (const TextRow& row : grid.rows)
    for (const TextCell& cell : row.cells) {
      const size_t c = static_cast<size_t>(cell.column);
      const int length = static_cast<int>(txtText(cell.item->text).size());
      const double right = paintedRight(*cell.item);
      size_t free = c + 1;
      while (free < n && grid.columns[free] + kColumnTolerance < right) ++free;
      if (free == c + 1) inner[c] = std::max(inner[c], length);
      if (free < n) needs[free].push_back({c, length});
    }
  for (size_t c = 0; c < n; ++c) {
    start[c] = static_cast<int>(std::lround(grid.columns[c] / kCharWidth));
    if (c > 0) start[c] = std::max(start[c], start[c - 1]);
    for (const auto& [from, length] : needs[c]) start[c] = std::max(start[c], start[from] + length + 1);
  }
  QString out;
  int page = 0;
  for (const TextRow& row : grid.rows) {
    if (row.page != page) {
      out += '\f';
      page = row.page;
    }
    QString line;
    for (const TextCell& cell : row.cells) {
      const RecordedItem& t = *cell.item;
      const QString text = txtText(t.text);
      const size_t c = static_cast<size_t>(cell.column);
      // Where the text starts, in characters: left-aligned texts at their
      // column's start, right-aligned ones end where its widest text ends,
      // centred ones centre on it.
      const int room = std::max(0, inner[c] - static_cast<int>(text.size()));
      int at = start[c];
      if (t.alignment & Qt::AlignRight)
        at += room;
      else if (t.alignment & Qt::AlignHCenter)
        at += room / 2;
      if (!line.isEmpty() && line.size() >= at) line += ' ';
      while (line.size() < at) line += ' ';
      line += text;
    }
    out += line + QStringLiteral("\r\n");
  }
  return cp1252(out);
}

QByteArray csv(const ReportDocument& document) {
  const TextGrid grid = textGrid(document);
  QString out;
  for (const TextRow& row : grid.rows) {
    QStringList fields(static_cast<int>(grid.columns.size()));
    for (const TextCell& cell : row.cells) {
      QString t = sheetText(*cell.item);
      if (t.contains(',') || t.contains('"') || t.contains('\n') || t != t.trimmed())
        t = '"' + QString(t).replace('"', QStringLiteral("\"\"")) + '"';
      fields[cell.column] = t;
    }
    out += fields.join(',') + QStringLiteral("\r\n");
  }
  return cp1252(out);
}

QByteArray dif(const ReportDocument& document) {
  const TextGrid grid = textGrid(document);
  auto quoted = [](const QString& s) {
    return '"' + singleLine(s).replace('"', QStringLiteral("\"\"")) + '"';
  };
  QString out;
  auto add = [&](const QString& line) { out += line + QStringLiteral("\r\n"); };
  add("TABLE");
  add("0,1");
  add(quoted(document.title));
  add("VECTORS");
  add(QStringLiteral("0,%1").arg(grid.columns.size()));
  add("\"\"");
  add("TUPLES");
  add(QStringLiteral("0,%1").arg(grid.rows.size()));
  add("\"\"");
  add("DATA");
  add("0,0");
  add("\"\"");
  for (const TextRow& row : grid.rows) {
    add("-1,0");
    add("BOT");
    std::vector<const RecordedItem*> fields(grid.columns.size());
    for (const TextCell& cell : row.cells) fields[cell.column] = cell.item;
    for (const RecordedItem* f : fields) {
      // A number is a numeric value (type 0, the value with a point, "V"),
      // so that the sheet can sum it; everything else a string.
      int decimals = 0;
      if (const std::optional<double> n = f ? cellNumber(document, *f, &decimals) : std::nullopt) {
        add(QStringLiteral("0,%1").arg(QString::number(*n, 'f', decimals)));
        add("V");
        continue;
      }
      add("1,0");
      add(quoted(f ? sheetText(*f) : QString()));
    }
  }
  add("-1,0");
  add("EOD");
  return cp1252(out);
}

QByteArray sylk(const ReportDocument& document) {
  const TextGrid grid = textGrid(document);
  QString out = QStringLiteral("ID;PWXL;N;E\r\n");
  out += QStringLiteral("B;Y%1;X%2\r\n").arg(grid.rows.size()).arg(grid.columns.size());
  for (size_t r = 0; r < grid.rows.size(); ++r) {
    for (const TextCell& cell : grid.rows[r].cells) {
      // A number is a value (with a point), shown with the decimals it was
      // printed with; a text is quoted.
      int decimals = 0;
      if (const std::optional<double> n = cellNumber(document, *cell.item, &decimals)) {
        if (decimals > 0)
          out += QStringLiteral("F;FF%1G;Y%2;X%3\r\n").arg(decimals).arg(r + 1).arg(cell.column + 1);
        out += QStringLiteral("C;Y%1;X%2;K%3\r\n")
                   .arg(r + 1)
                   .arg(cell.column + 1)
                   .arg(QString::number(*n, 'f', decimals));
        continue;
      }
      // Inside a record a semicolon is written twice.
      QString text = singleLine(sheetText(*cell.item)).replace(';', QStringLiteral(";;"));
      text.replace('"', '\'');
      out += QStringLiteral("C;Y%1;X%2;K\"%3\"\r\n").arg(r + 1).arg(cell.column + 1).arg(text);
    }
  }
  out += QStringLiteral("E\r\n");
  return cp1252(out);
}

}  // namespace report_export

const std::vector<ExportFormatInfo>& exportFormats() {
  static const std::vector<ExportFormatInfo> formats = {
      {ExportFormat::Pdf, QStringLiteral("PDF"), QStringLiteral("pdf")},
      {ExportFormat::Rtf, QStringLiteral("RTF"), QStringLiteral("rtf")},
      {ExportFormat::Html, QStringLiteral("HTML"), QStringLiteral("html")},
      {ExportFormat::Xhtml, QStringLiteral("XHTML"), QStringLiteral("xhtml")},
      {ExportFormat::Xlsx, QStringLiteral("Excel"), QStringLiteral("xlsx")},
      {ExportFormat::Text, QStringLiteral("Text"), QStringLiteral("txt")},
      {ExportFormat::Dif, QStringLiteral("DIF"), QStringLiteral("dif")},
      {ExportFormat::Sylk, QStringLiteral("SYLK"), QStringLiteral("slk")},
      {ExportFormat::Csv, QStringLiteral("CSV"), QStringLiteral("csv")},
      {ExportFormat::Jpeg, QStringLiteral("JPEG"), QStringLiteral("jpg")},
      {ExportFormat::Bmp, QStringLiteral("BMP"), QStringLiteral("bmp")},
      {ExportFormat::Svg, QStringLiteral("SVG"), QStringLiteral("svg")},
  };
  return formats;
}

std::optional<ExportFormat> exportFormatForPath(const QString& path) {
  QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QLatin1String("htm")) ext = QStringLiteral("html");
  if (ext == QLatin1String("jpeg")) ext = QStringLiteral("jpg");
  for (const ExportFormatInfo& f : exportFormats())
    if (f.extension == ext) return f.format;
  return std::nullopt;
}

QString exportFilter() {
  QStringList parts;
  for (const ExportFormatInfo& f : exportFormats())
    parts << QStringLiteral("%1 (*.%2)|*.%2").arg(f.description, f.extension);
  return parts.join('|');
}

QString exportPagePath(const QString& path, int page) {
  if (page <= 1) return path;
  QFileInfo info(path);
  QString name = info.completeBaseName() + QStringLiteral("_%1").arg(page);
  if (!info.suffix().isEmpty()) name += '.' + info.suffix();
  return info.dir().filePath(name);
}

bool exportReport(const ReportDocument& document, ExportFormat format, const QString& path,
                  QString* error) {
  namespace ex = report_export;
  auto write = [&](const QString& file, const QByteArray& bytes) {
    std::string why;
    if (writeFileAtomically(file.toStdString(), std::string_view(bytes.constData(), bytes.size()),
                            &why))
      return true;
    if (error) *error = QString::fromStdString(why);
    return false;
  };
  QByteArray bytes;
  switch (format) {
    case ExportFormat::Pdf:
      if (!ex::pdf(document, bytes, error)) return false;
      return write(path, bytes);
    case ExportFormat::Rtf: return write(path, ex::rtf(document));
    case ExportFormat::Html: return write(path, ex::html(document, false));
    case ExportFormat::Xhtml: return write(path, ex::html(document, true));
    case ExportFormat::Xlsx:
      if (!ex::xlsx(document, bytes, error)) return false;
      return write(path, bytes);
    case ExportFormat::Text: return write(path, ex::plainText(document));
    case ExportFormat::Dif: return write(path, ex::dif(document));
    case ExportFormat::Sylk: return write(path, ex::sylk(document));
    case ExportFormat::Csv: return write(path, ex::csv(document));
    case ExportFormat::Jpeg:
    case ExportFormat::Bmp:
    case ExportFormat::Svg:
      for (int p = 0; p < document.pageCount(); ++p) {
        const QByteArray page = format == ExportFormat::Svg ? ex::svgPage(document, p)
                                : format == ExportFormat::Jpeg
                                    ? ex::picturePage(document, p, "JPG")
                                    : ex::picturePage(document, p, "BMP");
        if (page.isEmpty()) {
          if (error) *error = QStringLiteral("page %1 could not be drawn").arg(p + 1);
          return false;
        }
        if (!write(exportPagePath(path, p + 1), page)) return false;
      }
      return true;
  }
  return false;
}

}  // namespace platform
