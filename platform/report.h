#pragma once
// A banded report defined in code: page set-up, bands with their elements and
// before-print events, a data source or a need-data callback. run() lays the
// report out into pages once and returns the recording; preview(), print()
// and the exports paint or read that recording. Everything runs on the
// user-interface thread.
//
// Units: the page set-up is in millimetres; band heights and element
// positions are report pixels (1/96 inch). Band widths follow the page: the
// page header and footer, title and summary span the printable width, the
// other bands one column.

#include <QDateTime>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report_elements.h"
#include "platform/report_recording.h"

class QPrinter;

namespace platform {

class ReportDataSource;
class Report;
class ReportRunner;

enum class BandKind {
  Title,
  PageHeader,
  ColumnHeader,
  GroupHeader,
  Detail,
  SubDetail,
  SubDetailHeader,
  SubDetailFooter,
  GroupFooter,
  Summary,
  PageFooter,
};

class ReportBand {
 public:
  BandKind kind() const { return kind_; }
  const QString& name() const { return name_; }
  Report* report() const { return report_; }

  double height() const { return height_; }
  void setHeight(double h) { height_ = h < 0 ? 0 : h; }
  // Printable width of the band: the page's or one column's.
  double width() const;

  // Background; white paper is not painted.
  QColor color() const { return color_; }
  void setColor(const QColor& c) { color_ = c; }
  // Frame lines along the band's sides (the page header's bottom line).
  ReportFrame& frame() { return frame_; }
  const ReportFrame& frame() const { return frame_; }

  // The band starts a new page unless the page holds nothing printed yet.
  bool forceNewPage() const { return forceNewPage_; }
  void setForceNewPage(bool v) { forceNewPage_ = v; }

  // Called before the band prints, also for every row; it may change the
  // elements, set the band's height, ask for a new page or column (which
  // then takes this band to it), or clear print to leave the band out this
  // time.
  std::function<void(bool& print)> beforePrint;

  // Sub-detail bands print after each row's detail band, in the order they
  // were added. One of three sources drives them:
  // - need data: a row follows while the callback answers true;
  // - a linked cursor: the rows of the cursor whose detail field equals the
  //   master field of the report's current row (blanks at the end ignored);
  // - a plain cursor: all its rows, for each master row.
  std::function<bool()> needData;
  void setDataSource(ReportDataSource* source) { source_ = source; }
  ReportDataSource* dataSource() const { return source_; }
  void setMasterLink(const QString& masterField, const QString& detailField);
  // Header and footer bands attached to a sub-detail (kinds SubDetailHeader
  // and SubDetailFooter), or the footer of a group header (GroupFooter).
  void setHeaderBand(ReportBand* band) { header_ = band; }
  void setFooterBand(ReportBand* band) { footer_ = band; }
  ReportBand* headerBand() const { return header_; }
  ReportBand* footerBand() const { return footer_; }
  // A sub-detail's header and footer print even when no row of it printed,
  // as long as the master row's detail band printed; without it a master
  // with no detail rows gets neither.
  bool printIfEmpty() const { return printIfEmpty_; }
  void setPrintIfEmpty(bool v) { printIfEmpty_ = v; }
  // A sub-detail's header that prints again at the top of every page (or
  // column) its sub-detail goes on to, before the row that moved there; its
  // before-print handler may still leave it out.
  bool repeatOnNewPage() const { return repeatOnNewPage_; }
  void setRepeatOnNewPage(bool v) { repeatOnNewPage_ = v; }

  // Group header: a new group starts when the expression's value changes.
  std::function<QString()> groupExpression;

  // Elements in painting order (back to front).
  const std::vector<ReportElement*>& elements() const;

 private:
  friend class Report;
  friend class ReportElement;
  friend class ReportRunner;
  ReportBand(Report* report, BandKind kind, QString name)
      : report_(report), kind_(kind), name_(std::move(name)) {}
  void remove(ReportElement* e);

  Report* report_;
  BandKind kind_;
  QString name_;
  double height_ = 40;
  QColor color_ = Qt::white;
  ReportFrame frame_;
  bool forceNewPage_ = false;
  ReportDataSource* source_ = nullptr;
  QString masterField_, detailField_;
  ReportBand* header_ = nullptr;
  ReportBand* footer_ = nullptr;
  bool printIfEmpty_ = false;
  bool repeatOnNewPage_ = false;
  // Elements in painting order, restored lazily after z-order changes; the
  // report's front and back keys when the order was last right.
  mutable std::vector<ReportElement*> elements_;
  mutable bool unsorted_ = false;
  mutable long long sortedFront_ = 0, sortedBack_ = 0;
};

enum class PaperSize { Letter = 1, A3 = 8, A4 = 9, Custom = 256 };
enum class PageOrientation { Portrait, Landscape };

struct PageSetup {
  PaperSize paper = PaperSize::A4;
  PageOrientation orientation = PageOrientation::Portrait;
  // Sheet size for PaperSize::Custom, as it lies (width across).
  double widthMm = 210, lengthMm = 297;
  double topMm = 10, leftMm = 10, bottomMm = 10, rightMm = 10;
  int columns = 1;
  double columnSpacingMm = 0;

  // The sheet as it lies, in millimetres: a paper code turned by the
  // orientation, or the custom width and length.
  QSizeF sizeMm() const;
};

class Report {
 public:
  Report();
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // --- definition ---
  PageSetup& page() { return page_; }
  const PageSetup& page() const { return page_; }
  QString title;
  // Copied into every text element created afterwards.
  QFont font;
  QColor fontColor = Qt::black;
  // Options: the page header prints on the first page too; the page footer
  // on the last page too.
  bool firstPageHeader = true;
  bool lastPageFooter = true;
  // False: a report without rows gives no page at all.
  bool printIfEmpty = true;

  // The rows: a cursor walked from first() in its current order, or, when
  // there is none, a callback asked before each row whether one follows.
  // With neither the report has no rows.
  void setDataSource(ReportDataSource* source) { source_ = source; }
  ReportDataSource* dataSource() const { return source_; }
  std::function<bool()> needData;

  // Report events: at the start of every run (clear print to print nothing),
  // at the start of each page (before its page header; a page starts when
  // its first band is placed, after that band's handler), after the
  // preview closed.
  std::function<void(bool& print)> beforePrint;
  std::function<void()> startPage;
  std::function<void()> afterPreview;

  ReportBand* addBand(BandKind kind, const QString& name = {});
  const std::vector<ReportBand*>& bands() const { return bandOrder_; }
  ReportBand* findBand(const QString& name) const;

  ReportLabel* addLabel(ReportBand* band, const QString& name = {});
  ReportDataText* addDataText(ReportBand* band, const QString& field, const QString& name = {});
  ReportExpressionText* addExpressionText(ReportBand* band, std::function<QString()> expression,
                                          const QString& name = {});
  ReportSystemData* addSystemData(ReportBand* band, ReportSystemData::Data data,
                                  const QString& prefix = {}, const QString& name = {});
  ReportShape* addShape(ReportBand* band, const QString& name = {});
  ReportPicture* addPicture(ReportBand* band, const QString& name = {});
  ReportElement* findElement(const QString& name) const;

  // --- geometry, report pixels ---
  // The page the report is laid out on: the sheet, made as much larger as
  // the scale makes the sheet show it smaller. Bands, margins and columns
  // follow it; the recording is drawn on the sheet at the scale.
  QSizeF pageSizePixels() const;
  double printableWidth() const;
  double columnWidth() const;
  QSizeF sheetSizePixels() const;
  // Millimetres of the page set-up as report pixels of the layout.
  double layoutPixels(double mm) const;
  // How much smaller the sheet shows the layout (1: as designed; never
  // above 1). A form that knows its layout is wider than the printable
  // width sets it before laying out, so that nothing is cut.
  double scale() const { return scale_; }
  void setScale(double scale);
  // A run whose recording reaches past the printable width is laid out
  // again at the scale that fits it (kept for later runs).
  bool fitWidth = true;

  // --- during a run (from event handlers) ---
  // A break to a new page, or to the next column (a new page after the
  // last column). Asked from a band's own before-print handler it moves
  // that band, unless the band is left out; asked from anywhere else (need
  // data, or a band left out) it moves the next detail or group header
  // that prints. Ignored while the page (or column) holds nothing printed.
  void newPage();
  void newColumn();
  // The page being filled: 1 until the first page has started.
  int pageNumber() const { return pageNumber_; }
  // 1-based number of the current row.
  int detailNumber() const { return detailNumber_; }
  // The moment printed by date and time elements; the clock by default.
  void setNow(const QDateTime& now) { now_ = now; }
  QDateTime now() const;

  // Lays the report out into pages. Runs beforePrint and every band event;
  // each run starts from the first row.
  ReportDocument run();

  // The recording of the last run.
  const ReportDocument& document() const { return document_; }

  // Runs the report again and prints every page.
  bool print(QPrinter& printer);

  // Runs the report and shows it in the modal, maximised preview; calls
  // afterPreview when the preview closes. Returns the dialog result. A
  // report without pages that does not print when empty shows nothing
  // (afterPreview still runs) and returns QDialog::Rejected.
  int preview();

  // Height and width of a text in a font, in report pixels, as the layout
  // measures it (the "O" metric of the report forms).
  static double textHeight(const QFont& font, const QString& text = QStringLiteral("O"));
  static double textWidth(const QFont& font, const QString& text = QStringLiteral("O"));

 private:
  friend class ReportElement;
  friend class ReportBand;
  friend class ReportRunner;
  template <class T>
  T* adopt(std::unique_ptr<T> element, ReportBand* band, const QString& name);

  PageSetup page_;
  double scale_ = 1.0;
  ReportDataSource* source_ = nullptr;
  std::vector<std::unique_ptr<ReportBand>> bandStore_;
  std::vector<ReportBand*> bandOrder_;
  std::vector<std::unique_ptr<ReportElement>> elements_;
  long long frontKey_ = 0, backKey_ = 0;
  // Run state.
  ReportRunner* runner_ = nullptr;
  int pageNumber_ = 0;
  int detailNumber_ = 0;
  QDateTime now_;
  ReportDocument document_;
};

// Splits a text into the lines a box of the given width shows: at line
// breaks, and with wrap also at blanks (a word longer than the width is
// broken between characters).
QStringList layoutTextLines(const QString& text, const QFont& font, double width, bool wrap);

}  // namespace platform
