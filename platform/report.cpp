/*
 * Lays out a report of bands and elements into recorded pages, then prints or previews them.
 * Report owns the bands, the elements and the page setup; run() creates a ReportRunner, which
 * walks the data rows, prints group headers and footers, details and sub-details between page
 * headers, titles, column headers and page footers, and records every rectangle, line, image and
 * text as a RecordedItem of a ReportDocument. While a run lasts, Report::runner_ points at the
 * runner, so newPage and newColumn called from band handlers set its break flags. print then
 * scales the recorded pages to the printer's resolution.
 */
#include "platform/report.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <map>
#include <optional>

#include "platform/modal.h"
#include "platform/report_data_source.h"
#include "platform/report_formats.h"
#include "platform/report_preview.h"

namespace platform {

namespace {

// Texts are measured on a device of exactly 96 dots per inch, so that one
// unit is one report pixel whatever the screen.
const QPaintDevice* measuringDevice() {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    // Dots per metre is dots per inch divided by the metres in an inch.
    image.setDotsPerMeterX(qRound(kReportDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kReportDpi / 0.0254));
    return image;
  }();
  return &device;
}

QFontMetricsF metrics(const QFont& font) {
  // QFontMetricsF wants a non-const device; it only reads the resolution from it.
  return QFontMetricsF(font, const_cast<QPaintDevice*>(measuringDevice()));
}

bool isFullWidth(BandKind kind) {
  return kind == BandKind::Title || kind == BandKind::PageHeader || kind == BandKind::Summary ||
         kind == BandKind::PageFooter;
}

// Only trailing whitespace goes, so a padded key such as "A12  " matches "A12"; leading spaces
// still count.
QString rightTrimmed(const QString& s) {
  int n = s.size();
  while (n > 0 && s[n - 1].isSpace()) --n;
  return s.left(n);
}

QPen framePen(const ReportFrame& f) {
  // A negative frame width is drawn as 0; square caps reach half the width past each end, so the
  // sides meet at the corners.
  QPen pen(f.color, std::max(0.0, f.width));
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

void recordFrame(RecordedPage& page, const ReportFrame& f, const QRectF& r, const QString& name) {
  // Each side becomes one Line item whose rect holds its two end points; nothing is recorded when
  // no side is set or the width is not positive.
  if (!f.any() || f.width <= 0) return;
  auto line = [&](QPointF a, QPointF b) {
    RecordedItem item;
    item.kind = RecordedItem::Kind::Line;
    item.rect = QRectF(a, b);
    item.pen = framePen(f);
    item.element = name;
    page.items.push_back(std::move(item));
  };
  if (f.top) line(r.topLeft(), r.topRight());
  if (f.bottom) line(r.bottomLeft(), r.bottomRight());
  if (f.left) line(r.topLeft(), r.bottomLeft());
  if (f.right) line(r.topRight(), r.bottomRight());
}

}  // namespace

// CRLF and lone CR become LF first, so each paragraph is one string. Without wrapping (or with no
// width) the paragraphs are the lines. With wrapping, words are added greedily while the line
// still fits; an empty text gives one empty line.
QStringList layoutTextLines(const QString& text, const QFont& font, double width, bool wrap) {
  QString normal = text;
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  QStringList paragraphs = normal.split('\n');
  if (!wrap || width <= 0) return paragraphs;
  QFontMetricsF fm = metrics(font);
  QStringList lines;
  for (const QString& paragraph : paragraphs) {
    QString current;
    const QStringList words = paragraph.split(' ');
    for (int i = 0; i < words.size(); ++i) {
      QString word = words[i];
      QString candidate = i == 0 ? word : current + ' ' + word;
      if (fm.horizontalAdvance(candidate) <= width || (current.isEmpty() && i == 0 && word.isEmpty())) {
        current = candidate;
        continue;
      }
      // The line so far is closed before the word that did not fit; for the first word nothing has
      // been gathered yet.
      if (i > 0) lines << current;
      current.clear();
      // A word wider than the box is broken between characters.
      while (fm.horizontalAdvance(word) > width && word.size() > 1) {
        // At least one character goes on each piece, even when that character alone is wider than
        // the box, so the loop always shortens the word. The rest of the word then starts the next
        // line and may take more words.
        int n = 1;
        while (n < word.size() && fm.horizontalAdvance(word.left(n + 1)) <= width) ++n;
        lines << word.left(n);
        word = word.mid(n);
      }
      current = word;
    }
    // Every paragraph gives at least one line, so a blank paragraph keeps its blank line.
    lines << current;
  }
  return lines;
}

// --- bands ---------------------------------------------------------------

double ReportBand::width() const {
  // Title, page header, summary and page footer span the printable width; every other band is one
  // column wide.
  return isFullWidth(kind_) ? report_->printableWidth() : report_->columnWidth();
}

void ReportBand::setMasterLink(const QString& masterField, const QString& detailField) {
  masterField_ = masterField;
  detailField_ = detailField;
}

const std::vector<ReportElement*>& ReportBand::elements() const {
  if (unsorted_) {
    // Since the last sort, elements only moved to the front (a key above
    // every key then) or to the back (a key below every key then); the rest
    // kept their order. So only the moved ones need sorting, which keeps a
    // band of tens of thousands of elements cheap when a handler brings a
    // few hundred to the front for every row.
    auto byKey = [](const ReportElement* a, const ReportElement* b) { return a->z_ < b->z_; };
    std::vector<ReportElement*> back, middle, front;
    middle.reserve(elements_.size());
    for (ReportElement* e : elements_) {
      // Keys above the front key recorded at the last sort were brought forward since, keys below
      // the back key were sent back; the middle keeps its order, and the front and back groups are
      // sorted ascending.
      if (e->z_ > sortedFront_) front.push_back(e);
      else if (e->z_ < sortedBack_) back.push_back(e);
      else middle.push_back(e);
    }
    std::sort(back.begin(), back.end(), byKey);
    std::sort(front.begin(), front.end(), byKey);
    elements_.clear();
    elements_.insert(elements_.end(), back.begin(), back.end());
    elements_.insert(elements_.end(), middle.begin(), middle.end());
    elements_.insert(elements_.end(), front.begin(), front.end());
    unsorted_ = false;
  }
  // The report's current extremes are recorded on every call, sorted or not, so the next moves are
  // told apart from these.
  sortedFront_ = report_->frontKey_;
  sortedBack_ = report_->backKey_;
  return elements_;
}

void ReportBand::remove(ReportElement* e) {
  // The element only leaves this band's list; it stays in the report's elements_.
  elements_.erase(std::remove(elements_.begin(), elements_.end(), e), elements_.end());
}

QSizeF PageSetup::sizeMm() const {
  QSizeF portrait;
  switch (paper) {
    case PaperSize::A4: portrait = QSizeF(210, 297); break;
    case PaperSize::A3: portrait = QSizeF(297, 420); break;
    case PaperSize::Letter: portrait = QSizeF(215.9, 279.4); break;
    // A custom size is returned as given, without turning it for landscape.
    case PaperSize::Custom: return QSizeF(widthMm, lengthMm);
  }
  // Standard papers are stored portrait and transposed for landscape: A4 landscape is 297 by 210.
  return orientation == PageOrientation::Landscape ? portrait.transposed() : portrait;
}

// --- the layout run --------------------------------------------------------

class ReportRunner {
 public:
  // One layout pass over the report; Report::newPage and newColumn set breakPage and breakColumn
  // through Report::runner_ while it runs.
  explicit ReportRunner(Report& report) : r_(report) {}

  ReportDocument execute();
  bool breakPage = false;
  bool breakColumn = false;

 private:
  struct Prepared {
    const ReportElement* element;
    QRectF rect;  // relative to the band
    // The laid-out lines joined by newlines.
    QString text;
    QString unwrapped;  // as RecordedItem::unwrapped
  };

  bool firstRow();
  bool nextRow();
  // Opens the first page unless it is open.
  void ensurePage();
  void beginPage(bool first);
  void endPage(bool last);
  void advanceColumn();
  void printColumnHeaders();
  // Prints a band at the current position of its column (or across the
  // page), moving on when it does not fit. False when it was left out.
  bool printBand(ReportBand& band);
  // Prints a band at a fixed place; its height, or 0 when left out.
  double printFixed(ReportBand& band, double x, double y);
  std::vector<Prepared> prepare(const ReportBand& band, double& height) const;
  void place(const ReportBand& band, const std::vector<Prepared>& prepared, double x, double y,
             double width, double height);
  void printSubDetails(bool detailPrinted);
  std::vector<ReportBand*> bandsOf(BandKind kind) const;

  RecordedPage& page() { return doc_.pages.back(); }
  double columnLeft() const {
    // Columns start one column width plus the spacing apart: with width 340 and spacing 20, column
    // 2 starts at left_ + 720.
    return left_ + column_ * (r_.columnWidth() + r_.layoutPixels(r_.page().columnSpacingMm));
  }

  Report& r_;
  ReportDocument doc_;
  int column_ = 0;
  double left_ = 0, top_ = 0, bottomLimit_ = 0;
  double y_ = 0, columnTop_ = 0, pageMaxY_ = 0;
  bool pageHasContent_ = false, columnHasContent_ = false;
  // The last value of each group header's expression, to tell when a group changes.
  std::map<const ReportBand*, QString> groupValues_;
};

std::vector<ReportBand*> ReportRunner::bandsOf(BandKind kind) const {
  std::vector<ReportBand*> out;
  for (ReportBand* b : r_.bands())
    if (b->kind() == kind) out.push_back(b);
  return out;
}

bool ReportRunner::firstRow() {
  // A data source gives the rows; without one the needData handler says whether another row
  // exists, and with neither there are no rows.
  if (ReportDataSource* s = r_.dataSource()) {
    s->first();
    return !s->eof();
  }
  return r_.needData ? r_.needData() : false;
}

bool ReportRunner::nextRow() {
  if (ReportDataSource* s = r_.dataSource()) {
    s->next();
    return !s->eof();
  }
  return r_.needData ? r_.needData() : false;
}

ReportDocument ReportRunner::execute() {
  doc_.title = r_.title;
  doc_.pageSize = r_.pageSizePixels();
  doc_.formats = reportFormats();
  left_ = r_.layoutPixels(r_.page().leftMm);
  top_ = r_.layoutPixels(r_.page().topMm);

  bool go = true;
  if (r_.beforePrint) r_.beforePrint(go);
  // The before-print handler can cancel, giving a document with no pages.
  if (!go) return doc_;
  bool hasRow = firstRow();
  // No row and no printing when empty also gives no pages, which preview takes as nothing to show.
  if (!hasRow && !r_.printIfEmpty) return doc_;

  // The first page opens when its first band is placed, after that band's
  // handler, as every later page does (see ensurePage).
  r_.pageNumber_ = 1;
  const std::vector<ReportBand*> groups = bandsOf(BandKind::GroupHeader);
  const std::vector<ReportBand*> details = bandsOf(BandKind::Detail);
  bool anyRow = false;
  while (hasRow) {
    ++r_.detailNumber_;
    // Groups: the first whose value changed closes itself and every inner
    // group, then opens again with them.
    size_t changed = groups.size();
    std::vector<QString> values;
    for (size_t i = 0; i < groups.size(); ++i) {
      values.push_back(groups[i]->groupExpression ? groups[i]->groupExpression() : QString());
      if (changed == groups.size() && (!anyRow || groupValues_[groups[i]] != values[i])) changed = i;
    }
    if (anyRow)
      for (size_t i = groups.size(); i-- > changed;)
        if (ReportBand* f = groups[i]->footerBand()) printBand(*f);
    for (size_t i = changed; i < groups.size(); ++i) {
      groupValues_[groups[i]] = values[i];
      printBand(*groups[i]);
    }
    bool detailPrinted = details.empty();
    // printBand comes first in the or, so every detail band is tried; with no detail bands the row
    // counts as printed.
    for (ReportBand* d : details) detailPrinted = printBand(*d) || detailPrinted;
    printSubDetails(detailPrinted);
    anyRow = true;
    hasRow = nextRow();
  }
  if (anyRow)
    for (size_t i = groups.size(); i-- > 0;)
      if (ReportBand* f = groups[i]->footerBand()) printBand(*f);
  // A break left over from the last row does not move the summary.
  breakPage = breakColumn = false;
  for (ReportBand* s : bandsOf(BandKind::Summary)) printBand(*s);
  // A report whose every band was left out still gives its first page.
  ensurePage();
  endPage(true);
  return std::move(doc_);
}

void ReportRunner::printSubDetails(bool detailPrinted) {
  // Each sub-detail is run under the current master row. A needData handler takes precedence over
  // its data source; a linked source is read again from its first row each time, keeping the rows
  // whose detail field, right-trimmed, equals the master field.
  ReportDataSource* master = r_.dataSource();
  for (ReportBand* sd : bandsOf(BandKind::SubDetail)) {
    int rows = 0;
    bool headerDone = false;
    auto row = [&] {
      // The header prints once, before the first row, whether or not that row's band then prints.
      if (!headerDone && sd->headerBand()) printBand(*sd->headerBand());
      headerDone = true;
      if (printBand(*sd)) ++rows;
    };
    if (sd->needData) {
      while (sd->needData()) row();
    } else if (ReportDataSource* s = sd->dataSource()) {
      const bool linked = !sd->masterField_.isEmpty() && master;
      const QString key = linked ? rightTrimmed(master->text(sd->masterField_)) : QString();
      for (s->first(); !s->eof(); s->next()) {
        if (linked && rightTrimmed(s->text(sd->detailField_)) != key) continue;
        row();
      }
    }
    // Header and footer of an empty sub-detail print only under a row that
    // printed: a skipped row must leave no blank bands behind.
    if (rows == 0 && !(sd->printIfEmpty() && detailPrinted)) continue;
    if (!headerDone && sd->headerBand()) printBand(*sd->headerBand());
    if (sd->footerBand()) printBand(*sd->footerBand());
  }
}

void ReportRunner::ensurePage() {
  if (doc_.pages.empty()) beginPage(true);
}

void ReportRunner::beginPage(bool first) {
  // The page number is the count of pages so far. The start-page handler runs before any band of
  // the page, and bottomLimit_ keeps room for every page footer above the bottom margin.
  doc_.pages.emplace_back();
  r_.pageNumber_ = static_cast<int>(doc_.pages.size());
  column_ = 0;
  y_ = top_;
  pageHasContent_ = columnHasContent_ = false;
  if (r_.startPage) r_.startPage();
  double footers = 0;
  for (ReportBand* f : bandsOf(BandKind::PageFooter)) footers += f->height();
  bottomLimit_ = doc_.pageSize.height() - r_.layoutPixels(r_.page().bottomMm) - footers;
  // The page header skips the first page unless firstPageHeader is set; the title prints on the
  // first page only, below it.
  if (!first || r_.firstPageHeader)
    for (ReportBand* h : bandsOf(BandKind::PageHeader)) y_ += printFixed(*h, left_, y_);
  if (first)
    for (ReportBand* t : bandsOf(BandKind::Title)) y_ += printFixed(*t, left_, y_);
  // Columns restart at columnTop_, under the header and title.
  columnTop_ = pageMaxY_ = y_;
  printColumnHeaders();
}

void ReportRunner::endPage(bool last) {
  // The last page has no footer unless lastPageFooter is set.
  if (last && !r_.lastPageFooter) return;
  double y = doc_.pageSize.height() - r_.layoutPixels(r_.page().bottomMm);
  std::vector<ReportBand*> footers = bandsOf(BandKind::PageFooter);
  double total = 0;
  for (ReportBand* f : footers) total += f->height();
  // Footers are stacked up from the bottom margin, so the last one ends at the margin.
  y -= total;
  for (ReportBand* f : footers) y += printFixed(*f, left_, y);
}

void ReportRunner::printColumnHeaders() {
  for (ReportBand* h : bandsOf(BandKind::ColumnHeader)) y_ += printFixed(*h, columnLeft(), y_);
  pageMaxY_ = std::max(pageMaxY_, y_);
}

void ReportRunner::advanceColumn() {
  // A column count below 1 counts as one column; past the last column a new page begins.
  if (column_ + 1 < std::max(1, r_.page().columns)) {
    ++column_;
    y_ = columnTop_;
    columnHasContent_ = false;
    printColumnHeaders();
    return;
  }
  endPage(false);
  beginPage(false);
}

bool ReportRunner::printBand(ReportBand& band) {
  // A break asked for before this band (by need data, or by a band left
  // out) moves the next band that starts a row; one asked for by this
  // band's own handler moves this band, with the bands that follow it.
  const bool pendingPage = breakPage, pendingColumn = breakColumn;
  breakPage = breakColumn = false;
  bool print = true;
  if (band.beforePrint) band.beforePrint(print);
  // Breaks asked for by this band's handler are read apart from those pending before it.
  const bool ownPage = breakPage, ownColumn = breakColumn;
  breakPage = breakColumn = false;
  const bool startsRow = band.kind() == BandKind::Detail || band.kind() == BandKind::GroupHeader;
  if (!print) {
    breakPage = pendingPage || ownPage;
    breakColumn = pendingColumn || ownColumn;
    return false;
  }
  // A band that does not start a row passes a pending break on untouched; a detail or group header
  // takes it up.
  if (!startsRow) {
    breakPage = pendingPage;
    breakColumn = pendingColumn;
  }
  const bool toPage = ownPage || (startsRow && pendingPage);
  const bool toColumn = ownColumn || (startsRow && pendingColumn);
  ensurePage();
  // Breaks act only on a page or column that already holds something, so they never leave one
  // blank.
  if (toPage && pageHasContent_) {
    endPage(false);
    beginPage(false);
  } else if (toColumn && columnHasContent_) {
    advanceColumn();
  }
  // A band that forces a new page gets one only when the current page holds content.
  if (band.forceNewPage() && pageHasContent_) {
    endPage(false);
    beginPage(false);
  }

  const bool full = isFullWidth(band.kind());
  double height = 0;
  std::vector<Prepared> prepared = prepare(band, height);
  // A full-width band after columns starts below the deepest column.
  if (full && column_ > 0) y_ = pageMaxY_;
  // A band moves on only when something is already placed; on an empty page or column it is placed
  // even when taller than the room and runs past bottomLimit_.
  if (y_ + height > bottomLimit_ && (full ? pageHasContent_ : columnHasContent_)) {
    if (full) {
      endPage(false);
      beginPage(false);
    } else {
      advanceColumn();
    }
    // A sub-detail that goes on here says again what it belongs to.
    ReportBand* header = band.kind() == BandKind::SubDetail ? band.headerBand() : nullptr;
    if (header && header->repeatOnNewPage()) y_ += printFixed(*header, columnLeft(), y_);
    // The header printed above moved y_, and the page number may have changed, so the band is
    // prepared again.
    prepared = prepare(band, height);  // page numbers may have changed
  }
  place(band, prepared, full ? left_ : columnLeft(), y_, band.width(), height);
  y_ += height;
  pageMaxY_ = std::max(pageMaxY_, y_);
  pageHasContent_ = columnHasContent_ = true;
  return true;
}

// No breaks and no fit test: for page headers, titles, column headers and footers at places chosen
// by the caller.
double ReportRunner::printFixed(ReportBand& band, double x, double y) {
  bool print = true;
  if (band.beforePrint) band.beforePrint(print);
  if (!print) return 0;
  double height = 0;
  std::vector<Prepared> prepared = prepare(band, height);
  place(band, prepared, x, y, band.width(), height);
  return height;
}

std::vector<ReportRunner::Prepared> ReportRunner::prepare(const ReportBand& band,
                                                         double& height) const {
  // The band's height grows to the bottom of any auto-stretching text.
  height = band.height();
  std::vector<Prepared> out;
  for (const ReportElement* e : band.elements()) {
    if (!e->prints()) continue;
    Prepared p{e, QRectF(e->left(), e->top(), e->width(), e->height()), {}, {}};
    if (auto* t = dynamic_cast<const ReportTextElement*>(e)) {
      // An auto-sized text that does not stretch grows sideways, so it is not wrapped.
      const bool wrap = t->wordWrap() && !(t->autoSize() && !t->autoStretch());
      const QString given = t->currentText();
      QStringList lines = layoutTextLines(given, t->font(), e->width(), wrap);
      QFontMetricsF fm = metrics(t->font());
      const double needed = lines.size() * fm.height();
      if (t->autoSize()) {
        double w = 0;
        for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
        // The box takes the widest line, rounded up, plus one: a widest line of 42.3 gives 44.
        // Right-aligned text keeps its right edge.
        w = std::ceil(w) + 1;
        if (!wrap) {
          if (t->alignment() == ReportAlignment::Right) p.rect.setLeft(p.rect.right() - w);
          p.rect.setWidth(w);
        }
        p.rect.setHeight(needed);
      }
      if (t->autoStretch() && needed > p.rect.height()) p.rect.setHeight(needed);
      if (t->autoStretch()) height = std::max(height, p.rect.bottom());
      p.text = lines.join('\n');
      // The unwrapped text is kept only when wrapping changed the lines.
      if (wrap) {
        const QString own = layoutTextLines(given, t->font(), e->width(), false).join('\n');
        if (own != p.text) p.unwrapped = own;
      }
      // An empty text with no background and no frame would draw nothing, so it is left out.
      if (p.text.isEmpty() && t->isTransparent() && !t->frame().any()) continue;
    }
    out.push_back(std::move(p));
  }
  return out;
}

void ReportRunner::place(const ReportBand& band, const std::vector<Prepared>& prepared, double x,
                         double y, double width, double height) {
  RecordedPage& pg = page();
  const QRectF bandRect(x, y, width, height);
  // A background is recorded only for a valid, non-white, visible colour, before the elements so
  // it lies beneath them; the band's frame comes last, above them.
  if (band.color().isValid() && band.color() != QColor(Qt::white) && band.color().alpha() > 0) {
    RecordedItem item;
    item.kind = RecordedItem::Kind::Rect;
    item.rect = bandRect;
    item.brush = QBrush(band.color());
    item.element = band.name();
    pg.items.push_back(std::move(item));
  }
  for (const Prepared& p : prepared) {
    const ReportElement* e = p.element;
    RecordedItem item;
    item.element = e->name();
    // Element places are relative to the band; here they move to the page.
    item.rect = p.rect.translated(x, y);
    switch (e->kind()) {
      case ReportElement::Kind::Shape: {
        auto* s = static_cast<const ReportShape*>(e);
        item.kind = RecordedItem::Kind::Rect;
        if (s->pen() != ReportShape::Pen::Clear) {
          item.pen = QPen(s->penColor(), s->penWidth(),
                          s->pen() == ReportShape::Pen::Dotted ? Qt::DotLine : Qt::SolidLine);
        }
        item.brush = QBrush(s->brushColor(), s->brushStyle());
        pg.items.push_back(std::move(item));
        break;
      }
      case ReportElement::Kind::Picture: {
        auto* pic = static_cast<const ReportPicture*>(e);
        if (pic->image().isNull()) break;
        item.kind = RecordedItem::Kind::Image;
        if (!pic->stretch()) {
          // An unstretched picture shows at its own size, cut to the element's box: a 200 by 100
          // image in a 150 by 150 box becomes 150 by 100.
          item.rect.setSize(item.rect.size().boundedTo(QSizeF(pic->image().size())));
          item.image = pic->image().copy(0, 0, qRound(item.rect.width()), qRound(item.rect.height()));
        } else {
          item.image = pic->image();
        }
        pg.items.push_back(std::move(item));
        break;
      }
      default: {
        auto* t = static_cast<const ReportTextElement*>(e);
        item.kind = RecordedItem::Kind::Text;
        item.text = p.text;
        item.unwrapped = p.unwrapped;
        item.font = t->font();
        item.color = t->fontColor();
        item.alignment = t->alignment() == ReportAlignment::Right    ? Qt::AlignRight
                         : t->alignment() == ReportAlignment::Center ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft;
        if (!t->isTransparent()) item.brush = QBrush(t->color());
        if (e->kind() == ReportElement::Kind::DataText) {
          // A character, memo, date or logical field is text however it reads.
          auto* data = static_cast<const ReportDataText*>(e);
          const ReportDataSource* source = data->currentSource();
          const ReportFieldKind kind = source ? source->fieldKind(data->field()) : ReportFieldKind::Missing;
          // A field with no source or unknown to its source is not marked as text.
          item.notNumber = kind != ReportFieldKind::Number && kind != ReportFieldKind::Missing;
        }
        const QRectF rect = item.rect;
        pg.items.push_back(std::move(item));
        recordFrame(pg, t->frame(), rect, e->name());
        break;
      }
    }
  }
  recordFrame(pg, band.frame(), bandRect, band.name());
}

// --- the report ------------------------------------------------------------

Report::Report() : font(QStringLiteral("Arial"), 10) {}
Report::~Report() = default;

ReportBand* Report::addBand(BandKind kind, const QString& name) {
  // bandStore_ owns the bands; bandOrder_ keeps the order in which they were added.
  bandStore_.push_back(std::unique_ptr<ReportBand>(new ReportBand(this, kind, name)));
  bandOrder_.push_back(bandStore_.back().get());
  return bandOrder_.back();
}

ReportBand* Report::findBand(const QString& name) const {
  for (ReportBand* b : bandOrder_)
    if (b->name() == name) return b;
  return nullptr;
}

template <class T>
T* Report::adopt(std::unique_ptr<T> element, ReportBand* band, const QString& name) {
  T* raw = element.get();
  raw->setName(name);
  elements_.push_back(std::move(element));
  raw->setBand(band);
  return raw;
}

ReportLabel* Report::addLabel(ReportBand* band, const QString& name) {
  return adopt(std::make_unique<ReportLabel>(this), band, name);
}

ReportDataText* Report::addDataText(ReportBand* band, const QString& field, const QString& name) {
  ReportDataText* t = adopt(std::make_unique<ReportDataText>(this), band, name);
  t->setField(field);
  return t;
}

ReportExpressionText* Report::addExpressionText(ReportBand* band,
                                                std::function<QString()> expression,
                                                const QString& name) {
  ReportExpressionText* t = adopt(std::make_unique<ReportExpressionText>(this), band, name);
  t->setExpression(std::move(expression));
  return t;
}

ReportSystemData* Report::addSystemData(ReportBand* band, ReportSystemData::Data data,
                                        const QString& prefix, const QString& name) {
  ReportSystemData* t = adopt(std::make_unique<ReportSystemData>(this), band, name);
  t->setData(data);
  t->setPrefix(prefix);
  return t;
}

ReportShape* Report::addShape(ReportBand* band, const QString& name) {
  return adopt(std::make_unique<ReportShape>(this), band, name);
}

ReportPicture* Report::addPicture(ReportBand* band, const QString& name) {
  return adopt(std::make_unique<ReportPicture>(this), band, name);
}

ReportElement* Report::findElement(const QString& name) const {
  for (const auto& e : elements_)
    if (e->name() == name) return e.get();
  return nullptr;
}

QSizeF Report::sheetSizePixels() const { return page_.sizeMm() * kPixelsPerMm; }

QSizeF Report::pageSizePixels() const { return sheetSizePixels() / scale_; }

// Millimetres in layout pixels are divided by the scale, so a smaller scale gives a larger page to
// lay out on.
double Report::layoutPixels(double mm) const { return mmToPixels(mm) / scale_; }

double Report::printableWidth() const {
  return pageSizePixels().width() - layoutPixels(page_.leftMm) - layoutPixels(page_.rightMm);
}

double Report::columnWidth() const {
  const int columns = std::max(1, page_.columns);
  // With 700 printable pixels, two columns and 20 of spacing, each column is (700 - 20) / 2 = 340.
  return (printableWidth() - layoutPixels(page_.columnSpacingMm) * (columns - 1)) / columns;
}

// The scale only shrinks the sheet, down to a hundredth.
void Report::setScale(double scale) { scale_ = std::clamp(scale, 0.01, 1.0); }

void Report::newPage() {
  if (runner_) runner_->breakPage = true;
}

void Report::newColumn() {
  if (!runner_) return;
  // With one column a new column is a new page.
  if (page_.columns > 1)
    runner_->breakColumn = true;
  else
    runner_->breakPage = true;
}

// A set time is used by every call, so each page of a run shows the same moment.
QDateTime Report::now() const { return now_.isValid() ? now_ : QDateTime::currentDateTime(); }

namespace {

// The right edge of the farthest thing drawn on any page.
double farthestRight(const ReportDocument& document) {
  double right = 0;
  for (const RecordedPage& page : document.pages)
    for (const RecordedItem& item : page.items) right = std::max({right, item.rect.left(), item.rect.right()});
  return right;
}

}  // namespace

ReportDocument Report::run() {
  // A layout that reaches past the printable width is laid out again on a
  // page as much larger as it needs, which the sheet then shows smaller:
  // nothing is cut at the sheet's edge. A few rounds settle it (the widths
  // of the bands grow with the page).
  for (int round = 0;; ++round) {
    ReportRunner runner(*this);
    pageNumber_ = 0;
    detailNumber_ = 0;
    runner_ = &runner;
    struct Reset {
      Report* r;
      ~Reset() { r->runner_ = nullptr; }
    } reset{this};
    document_ = runner.execute();
    // At most four layouts: rounds 0 to 3.
    if (!fitWidth || round == 3) break;
    const double left = layoutPixels(page_.leftMm);
    const double room = pageSizePixels().width() - layoutPixels(page_.rightMm) - left;
    const double needed = farthestRight(document_) - left;
    // Half a pixel of overreach is tolerated. Otherwise the scale shrinks by room over needed: 700
    // of room and 875 needed multiply it by 0.8, making the layout page 1.25 times wider.
    if (room <= 0 || needed <= room + 0.5) break;
    setScale(scale_ * room / needed);
  }
  // Pages drawn on the sheet.
  document_.pageSize = sheetSizePixels();
  // Each page carries the scale at which its layout is drawn on the sheet.
  for (RecordedPage& page : document_.pages) page.scale = scale_;
  // The returned document is a copy of document_, which print and the preview use.
  return document_;
}

bool Report::print(QPrinter& printer) {
  run();
  const QSizeF mm = page_.sizeMm();
  // The orientation follows the size; a custom landscape size is given to Qt turned to portrait,
  // with landscape orientation.
  const bool landscape = mm.width() > mm.height();
  // Standard papers keep their printer paper id; other sizes are custom.
  QPageSize size;
  switch (page_.paper) {
    case PaperSize::A4: size = QPageSize(QPageSize::A4); break;
    case PaperSize::A3: size = QPageSize(QPageSize::A3); break;
    case PaperSize::Letter: size = QPageSize(QPageSize::Letter); break;
    case PaperSize::Custom:
      size = QPageSize(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
      break;
  }
  // The full page with no margins, since the report's margins are already in the layout.
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0)));
  printer.setDocName(title);
  // With no pages nothing is painted and the print counts as done.
  if (document_.pages.empty()) return true;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Report pixels are turned into printer dots.
  const double scale = printer.resolution() / kReportDpi;
  for (size_t i = 0; i < document_.pages.size(); ++i) {
    // A page that cannot be started ends the print with false.
    if (i > 0 && !printer.newPage()) return false;
    painter.save();
    painter.scale(scale, scale);
    paintRecordedPage(painter, document_.pages[i]);
    painter.restore();
  }
  return painter.end();
}

int Report::preview() {
  run();
  int result = QDialog::Rejected;
  // A report that does not print when empty shows no preview either.
  if (!document_.pages.empty() || printIfEmpty) {
    ReportPreview dialog(*this);
    result = execModal(dialog);
  }
  // The after-preview handler runs whether or not the dialog was shown.
  if (afterPreview) afterPreview();
  return result;
}

double Report::textHeight(const QFont& font, const QString& text) {
  Q_UNUSED(text);  // the height of a line of the font, whatever the text
  // The height of one line of the font, measured on the fixed-resolution image.
  return metrics(font).height();
}

double Report::textWidth(const QFont& font, const QString& text) {
  return metrics(font).horizontalAdvance(text);
}

}  // namespace platform
