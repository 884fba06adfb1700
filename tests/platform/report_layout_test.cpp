// Laying a banded report out into pages: pagination, events, breaks, page
// geometry, sub-details, groups and the properties of text elements.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include "platform/report.h"
#include "platform/report_data_source.h"
#include "platform/report_formats.h"
#include "report_sample_test.h"

using namespace platform;
using reporttest::SampleReport;

namespace {

// Pairs a page index with a pointer into that page's items. A page of -1 with a null item means
// nothing matched. The pointer is only usable while the ReportDocument it came from is alive and
// unchanged.
struct Found {
  int page = -1;
  const RecordedItem* item = nullptr;
};

// The first text item with this text.
Found findText(const ReportDocument& d, const QString& text) {
  // Pages are scanned in order and items in paint order, so the earliest page and the
  // first-painted item win when a text repeats. On no match the default Found is returned, so
  // callers must test item before using it.
  for (int p = 0; p < d.pageCount(); ++p)
    for (const RecordedItem& i : d.pages[p].items)
      if (i.kind == RecordedItem::Kind::Text && i.text == text) return {p, &i};
  return {};
}

// The names of the rows printed on a page, in order.
QStringList rowsOnPage(const ReportDocument& d, int page) {
  QStringList out;
  // Keeps only texts with the "Fila " prefix, trailing space included, in print order. Header
  // texts and sub-detail notes are dropped. The page index must be valid.
  for (const QString& t : d.pages[page].texts())
    if (t.startsWith(QLatin1String("Fila "))) out << t;
  return out;
}

// Inclusive range of sample names. For example, names(1, 3) gives three names, and from > to gives
// an empty list.
QStringList names(int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << SampleReport::name(i);
  return out;
}

}  // namespace

// Default sample run. Thirty rows at twelve per page give three pages of 12, 12 and 6 rows, and
// the page header prints on every one of them.
TEST(ReportLayout, SampleTablePaginatesWithHeaderDetailAndSubDetail) {
  SampleReport s;
  ReportDocument d = s.report.run();
  ASSERT_EQ(d.pageCount(), 3);
  EXPECT_EQ(rowsOnPage(d, 0), names(1, 12));
  EXPECT_EQ(rowsOnPage(d, 1), names(13, 24));
  EXPECT_EQ(rowsOnPage(d, 2), names(25, 30));
  // The page header's two texts come first on each page: the title, then the page number after
  // "P.: ", counted from 1.
  for (int p = 0; p < 3; ++p) {
    QStringList texts = d.pages[p].texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Listado de prueba"));
    EXPECT_EQ(texts[1], QStringLiteral("P.: %1").arg(p + 1));
  }
  // Each row is followed by its sub-detail line, 20 pixels lower.
  Found row5 = findText(d, SampleReport::name(5));
  Found note5 = findText(d, SampleReport::note(5));
  ASSERT_TRUE(row5.item && note5.item);
  EXPECT_EQ(row5.page, note5.page);
  // Row texts sit 2 pixels below their band's top (see the first row below), so subtracting 2
  // gives the detail band's top. The note's text must start 20 pixels below that.
  EXPECT_NEAR(note5.item->rect.top() - (row5.item->rect.top() - 2), 20, 0.01);
  // First row right below the 40-pixel header at the 10 mm top margin.
  Found row1 = findText(d, SampleReport::name(1));
  // Top margin in pixels, plus the 40-pixel page header, plus the text's 2-pixel offset inside its
  // band.
  EXPECT_NEAR(row1.item->rect.top(), mmToPixels(10) + 40 + 2, 0.01);
  // The number is right-aligned.
  EXPECT_EQ(findText(d, QStringLiteral("1")).item->alignment, Qt::AlignRight);

  // A second run resets through before-print and lays out identically.
  ReportDocument again = s.report.run();
  // runs counts the sample's before-print calls, so two calls to run must give 2.
  EXPECT_EQ(s.runs, 2);
  ASSERT_EQ(again.pageCount(), d.pageCount());
  for (int p = 0; p < d.pageCount(); ++p) {
    // Sizes are asserted first so that indexing the second run's items by the first run's indices
    // stays in range.
    ASSERT_EQ(again.pages[p].items.size(), d.pages[p].items.size());
    for (size_t i = 0; i < d.pages[p].items.size(); ++i) {
      EXPECT_EQ(again.pages[p].items[i].text, d.pages[p].items[i].text);
      EXPECT_EQ(again.pages[p].items[i].rect, d.pages[p].items[i].rect);
    }
  }
}

TEST(ReportLayout, EmptyDataAndCancelledRuns) {
  {
    // No rows and printIfEmpty off: the run produces no pages at all.
    SampleReport s(0);
    s.report.printIfEmpty = false;  // "does not print when empty"
    EXPECT_EQ(s.report.run().pageCount(), 0);
  }
  {
    SampleReport s(0);
    // With the default setting, an empty data set still yields one page that holds only the page
    // header's two texts.
    ReportDocument d = s.report.run();
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.pages[0].texts(), QStringList({"Listado de prueba", "P.: 1"}));
  }
  {
    SampleReport s(3);
    // A report-level before-print that clears print cancels the whole run, even though there are
    // three rows.
    s.report.beforePrint = [](bool& print) { print = false; };
    EXPECT_EQ(s.report.run().pageCount(), 0);
  }
}

TEST(ReportLayout, CancelledBandIsSkippedAndLeavesNoGap) {
  SampleReport s(6);
  // Only odd N prints. subPending is set to 1 only for printed rows, so a skipped row leaves no
  // sub-detail line either.
  s.detail->beforePrint = [&](bool& print) {
    const int n = static_cast<int>(s.rows.number("N"));
    print = n % 2 == 1;
    s.subPending = print ? 1 : 0;
  };
  ReportDocument d = s.report.run();
  ASSERT_EQ(d.pageCount(), 1);
  EXPECT_EQ(rowsOnPage(d, 0), QStringList({"Fila 1", "Fila 3", "Fila 5"}));
  // 36 pixels is what one printed row and its sub-detail line take, so row 2 left no space behind
  // it.
  EXPECT_NEAR(findText(d, "Fila 3").item->rect.top() - findText(d, "Fila 1").item->rect.top(), 36,
              0.01);
  // detailNumber counts all six rows, skipped ones included.
  EXPECT_EQ(s.report.detailNumber(), 6);  // cancelled rows still count
}

TEST(ReportLayout, BreakAskedByABandsOwnHandlerTakesThatBandAlong) {
  {
    // The row that asks moves, with its sub-detail; the row before keeps its
    // own sub-detail on the old page.
    SampleReport s(6);
    s.detail->beforePrint = [&](bool&) {
      s.subPending = 1;
      // The break is asked from row 4's own handler, so row 4 itself opens the next page instead
      // of the row after it.
      if (s.rows.number("N") == 4) s.report.newPage();
    };
    ReportDocument d = s.report.run();
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_EQ(rowsOnPage(d, 0), names(1, 3));
    EXPECT_EQ(rowsOnPage(d, 1), names(4, 6));
    EXPECT_TRUE(d.pages[0].texts().contains(SampleReport::note(3)));
    EXPECT_TRUE(d.pages[1].texts().contains(SampleReport::note(4)));
    // On the new page row 4 sits right under the page header: margin, plus 40, plus 2.
    EXPECT_NEAR(findText(d, "Fila 4").item->rect.top(), mmToPixels(10) + 42, 0.01);
  }
  {
    // A row left out does not consume its break: the next printed row moves.
    // A break asked by need data moves the next row too, not the sub-detail
    // line still to come. No empty page is left at the end.
    SampleReport s(6);
    // Row 3 is left out yet asks for a break, so the break passes to row 4. Row 6 asks for one as
    // well.
    s.detail->beforePrint = [&](bool& print) {
      const int n = static_cast<int>(s.rows.number("N"));
      s.subPending = 1;
      print = n != 3;
      if (n == 3 || n == 6) s.report.newPage();
    };
    // The sub-detail's need-data asks for a break on row 4's first call only, while subPending is
    // still 1. The post-decrement makes it answer true once per row and then false.
    s.sub->needData = [&] {
      if (s.rows.number("N") == 4 && s.subPending == 1) s.report.newPage();
      return s.subPending-- > 0;
    };
    ReportDocument d = s.report.run();
    // Pages hold rows 1-2, then row 4 with its note, then row 5 after the need-data break, then
    // row 6 after its own break: four pages in total, with none left empty.
    ASSERT_EQ(d.pageCount(), 4);
    EXPECT_EQ(rowsOnPage(d, 0), names(1, 2));
    EXPECT_EQ(rowsOnPage(d, 1), QStringList({"Fila 4"}));
    EXPECT_TRUE(d.pages[1].texts().contains(SampleReport::note(4)));
    EXPECT_EQ(rowsOnPage(d, 2), QStringList({"Fila 5"}));
    EXPECT_EQ(rowsOnPage(d, 3), QStringList({"Fila 6"}));
  }
}

// A group header that asks for a break goes to the new column or page with
// its rows; it is not left alone at the bottom of the old one.
TEST(ReportLayout, GroupHeaderAskingForABreakMovesWithItsRows) {
  // Runs the same layout twice: two columns with newColumn, then one column with newPage.
  for (const bool column : {true, false}) {
    SCOPED_TRACE(column ? "new column" : "new page");
    Report r;
    r.page().columns = column ? 2 : 1;
    r.page().columnSpacingMm = 5;
    MemoryDataSource rows({{"CURSO"}, {"NOMBRE"}});
    // Group 1A has three rows and group 2B has two, so only one group change happens.
    for (const char* n : {"a", "b", "c"}) rows.addRow({"1A", n});
    for (const char* n : {"d", "e"}) rows.addRow({"2B", n});
    r.setDataSource(&rows);
    ReportBand* gh = r.addBand(BandKind::GroupHeader, "Curso");
    gh->groupExpression = [&] { return rows.text("CURSO"); };
    gh->setHeight(20);
    gh->beforePrint = [&](bool&) {
      // Every group header except 1A's asks for the break. The conditional expression is used as a
      // statement to pick which break call to make.
      if (rows.text("CURSO") != "1A") column ? r.newColumn() : r.newPage();
    };
    r.addExpressionText(gh, [&] { return "Curso " + rows.text("CURSO"); });
    ReportBand* detail = r.addBand(BandKind::Detail);
    detail->setHeight(20);
    r.addDataText(detail, "NOMBRE");

    ReportDocument d = r.run();
    // In two columns both groups fit on one page. With page breaks, group 2B starts page 2.
    ASSERT_EQ(d.pageCount(), column ? 1 : 2);
    const Found first = findText(d, "Curso 1A"), header = findText(d, "Curso 2B"), row = findText(d, "d");
    ASSERT_TRUE(first.item && header.item && row.item);
    EXPECT_EQ(header.page, column ? 0 : 1);
    EXPECT_NEAR(header.item->rect.top(), first.item->rect.top(), 0.01);  // top of its column
    EXPECT_NEAR(row.item->rect.top(), header.item->rect.top() + 20, 0.01);
    // In column mode the 2B header is shifted right by one column width plus the 5 mm spacing. On
    // a new page it keeps the same left edge.
    EXPECT_NEAR(header.item->rect.left() - first.item->rect.left(),
                column ? r.columnWidth() + mmToPixels(5) : 0, 0.01);
    // allTexts lists every text across pages in order, showing that nothing is repeated or lost by
    // the move.
    EXPECT_EQ(reporttest::allTexts(d),
              QStringList({"Curso 1A", "a", "b", "c", "Curso 2B", "d", "e"}));
  }
}

// The page header of every page, the first included, prints after the
// handler of the band that opens the page: a name set there is on it.
TEST(ReportLayout, PageHeaderSeesTheRowOfTheBandThatOpensItsPage) {
  Report r;
  MemoryDataSource rows({{"NOMBRE"}});
  for (const char* n : {"Ana", "Bea", "Carlos"}) rows.addRow({n});
  r.setDataSource(&rows);
  QStringList events;
  r.beforePrint = [&](bool&) { events << "informe"; };
  r.startPage = [&] { events << QStringLiteral("pagina %1").arg(r.pageNumber()); };
  ReportBand* header = r.addBand(BandKind::PageHeader, "Cabecera");
  header->setHeight(30);
  header->beforePrint = [&](bool&) { events << "cabecera"; };
  ReportLabel* teacher = r.addLabel(header, "LabProfesor");
  teacher->setBounds(0, 0, 200, 17);
  ReportBand* detail = r.addBand(BandKind::Detail, "Detalle");
  detail->setHeight(40);
  // The row's handler writes its name into the page header's label and then asks for a break.
  // Because a band's own break moves that band, each name opens a page that shows its own teacher.
  detail->beforePrint = [&](bool&) {
    events << "detalle " + rows.text("NOMBRE") + QStringLiteral(" en %1").arg(r.pageNumber());
    teacher->setCaption("Profesor: " + rows.text("NOMBRE"));
    r.newPage();  // one teacher per page
  };
  r.addDataText(detail, "NOMBRE");

  const ReportDocument d = r.run();
  ASSERT_EQ(d.pageCount(), 3);
  const QStringList teachers = {"Ana", "Bea", "Carlos"};
  for (int p = 0; p < 3; ++p)
    EXPECT_EQ(d.pages[p].texts(), QStringList({"Profesor: " + teachers[p], teachers[p]})) << "page " << p + 1;
  // Ana's handler runs before page 1 opens, so her break leaves no blank first page. Each later
  // row's handler runs while the previous page number still stands, and only then do startPage and
  // the header for the new page follow.
  EXPECT_EQ(events, QStringList({"informe", "detalle Ana en 1", "pagina 1", "cabecera",
                                 "detalle Bea en 1", "pagina 2", "cabecera", "detalle Carlos en 2",
                                 "pagina 3", "cabecera"}));
}

TEST(ReportLayout, PageGeometryPlacesElements) {
  // One paper set-up and the geometry it should produce.
  struct Case {
    const char* what;
    PaperSize paper;
    PageOrientation orientation;
    double width, length;  // custom sheet, mm
    // Margins in mm. spacing is the gap between columns in mm. sheetMm is the expected sheet size
    // after orientation is applied.
    double top, left, bottom, right;
    int columns;
    double spacing;
    QSizeF sheetMm;
  };
  // The A3 landscape case expects 420 x 297, with width and length swapped. Only the custom case
  // supplies its own width and length; the others pass 0.
  const Case cases[] = {
      {"A4 portrait", PaperSize::A4, PageOrientation::Portrait, 0, 0, 10, 10, 10, 10, 1, 0, {210, 297}},
      {"A3 landscape", PaperSize::A3, PageOrientation::Landscape, 0, 0, 15, 20, 10, 10, 1, 0, {420, 297}},
      {"custom 100 x 150, two columns", PaperSize::Custom, PageOrientation::Portrait, 100, 150, 12,
       8, 10, 6, 2, 5, {100, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Report r;
    MemoryDataSource rows({{"NOMBRE"}});
    // Forty rows of 100-pixel bands, enough to fill more than one column or page.
    for (int i = 0; i < 40; ++i) rows.addRow({QStringLiteral("R%1").arg(i)});
    r.setDataSource(&rows);
    PageSetup& p = r.page();
    p.paper = c.paper;
    p.orientation = c.orientation;
    p.widthMm = c.width;
    p.lengthMm = c.length;
    p.topMm = c.top;
    p.leftMm = c.left;
    p.bottomMm = c.bottom;
    p.rightMm = c.right;
    p.columns = c.columns;
    p.columnSpacingMm = c.spacing;
    ReportBand* detail = r.addBand(BandKind::Detail);
    detail->setHeight(100);
    // The text sits 5 pixels right and 7 pixels down inside its band, so every expected position
    // adds those offsets.
    r.addDataText(detail, "NOMBRE")->setBounds(5, 7, 30, 15);
    ReportDocument d = r.run();

    EXPECT_NEAR(d.pageSize.width(), mmToPixels(c.sheetMm.width()), 0.01);
    EXPECT_NEAR(d.pageSize.height(), mmToPixels(c.sheetMm.height()), 0.01);
    // Printable width minus the spacing between columns, shared evenly. For the custom case that
    // is (100 - 8 - 6) mm minus one 5 mm gap, then halved.
    const double colWidth = (mmToPixels(c.sheetMm.width() - c.left - c.right) -
                             mmToPixels(c.spacing) * (c.columns - 1)) / c.columns;
    EXPECT_NEAR(detail->width(), colWidth, 0.01);
    // Whole 100-pixel bands that fit in the printable height, truncated. This is also the index of
    // the first row that goes to the next column or page.
    const int perColumn =
        static_cast<int>((mmToPixels(c.sheetMm.height() - c.top - c.bottom)) / 100);
    Found first = findText(d, "R0");
    EXPECT_EQ(first.page, 0);
    EXPECT_NEAR(first.item->rect.left(), mmToPixels(c.left) + 5, 0.01);
    EXPECT_NEAR(first.item->rect.top(), mmToPixels(c.top) + 7, 0.01);
    // The first row of the second column, or of the second page.
    Found next = findText(d, QStringLiteral("R%1").arg(perColumn));
    if (c.columns == 2) {
      EXPECT_EQ(next.page, 0);
      // The second column starts at the left margin, plus one spacing, plus one column width, plus
      // the element's 5-pixel offset.
      EXPECT_NEAR(next.item->rect.left(), mmToPixels(c.left + c.spacing) + colWidth + 5, 0.01);
    } else {
      EXPECT_EQ(next.page, 1);
      EXPECT_NEAR(next.item->rect.left(), mmToPixels(c.left) + 5, 0.01);
    }
    EXPECT_NEAR(next.item->rect.top(), mmToPixels(c.top) + 7, 0.01);
    // Ceiling division of 40 rows by the rows a page holds, which is the per-column count times
    // the number of columns.
    EXPECT_EQ(d.pageCount(), (40 + perColumn * c.columns - 1) / (perColumn * c.columns));
  }
}

TEST(ReportLayout, PageHeaderFooterTitleAndSummaryOptions) {
  SampleReport s;
  ReportBand* footer = s.report.addBand(BandKind::PageFooter, "Pie");
  footer->setHeight(20);
  // The prefix "pie " makes the footer show "pie N", which the loop below searches for page by
  // page.
  s.report.addSystemData(footer, ReportSystemData::Data::PageNumber, "pie ")->setBounds(0, 0, 80, 16);
  ReportBand* title = s.report.addBand(BandKind::Title, "Titulo");
  title->setHeight(30);
  s.report.addLabel(title)->setCaption("Titulo del informe");
  ReportBand* summary = s.report.addBand(BandKind::Summary, "Resumen");
  summary->setHeight(20);
  // The summary reads detailNumber at the moment it prints, after every row has been counted.
  s.report.addExpressionText(summary, [&] { return QStringLiteral("%1 filas").arg(s.report.detailNumber()); });
  int startPages = 0;
  s.report.startPage = [&] { ++startPages; };
  // Page 1 gets no page header and the last page gets no footer.
  s.report.firstPageHeader = false;
  s.report.lastPageFooter = false;

  ReportDocument d = s.report.run();
  const int pages = d.pageCount();
  ASSERT_GE(pages, 3);
  // startPage still fires once for each page, including the first page that has no header.
  EXPECT_EQ(startPages, pages);
  EXPECT_FALSE(d.pages[0].texts().contains("Listado de prueba"));
  EXPECT_EQ(d.pages[0].texts().first(), "Titulo del informe");
  EXPECT_TRUE(d.pages[1].texts().contains("Listado de prueba"));
  EXPECT_FALSE(d.pages[1].texts().contains("Titulo del informe"));
  for (int p = 0; p + 1 < pages; ++p) {
    Found f = findText(d, QStringLiteral("pie %1").arg(p + 1));
    ASSERT_TRUE(f.item);
    EXPECT_EQ(f.page, p);
    // The footer's top is the page height minus the 10 mm bottom margin minus the footer's
    // 20-pixel height.
    EXPECT_NEAR(f.item->rect.top(), d.pageSize.height() - mmToPixels(10) - 20, 0.01);
  }
  EXPECT_FALSE(findText(d, QStringLiteral("pie %1").arg(pages)).item);
  // The summary is the last text of the last page and counts all 30 rows.
  EXPECT_EQ(d.pages[pages - 1].texts().last(), "30 filas");
  // No row reaches into the footer's space.
  for (int p = 0; p < pages; ++p)
    for (const RecordedItem& i : d.pages[p].items)
      if (i.text.startsWith("Fila")) {
        // Every row must end at or above the footer's top edge.
        EXPECT_LE(i.rect.bottom(), d.pageSize.height() - mmToPixels(10) - 20);
      }
}

TEST(ReportLayout, SubDetailOverLinkedCursorWithFooterAndForcedPages) {
  Report r;
  MemoryDataSource masters({{"ABREV"}});
  for (const char* a : {"ANA", "BEA", "CAR"}) masters.addRow({a});
  MemoryDataSource lines({{"PROF"}, {"ASIG"}});
  // This line's PROF carries trailing spaces, yet its MAT still appears on ANA's page. Lines keep
  // data order, so ANA gets MAT and then LEN.
  lines.addRow({"ANA   ", "MAT"});
  lines.addRow({"CAR", "FIS"});
  lines.addRow({"ANA", "LEN"});
  r.setDataSource(&masters);
  ReportBand* master = r.addBand(BandKind::Detail, "Maestro");
  master->setHeight(30);
  // Every master row starts a new page; the first page is not left blank.
  master->setForceNewPage(true);
  r.addDataText(master, "ABREV");
  ReportBand* sub = r.addBand(BandKind::SubDetail, "Lineas");
  sub->setHeight(20);
  sub->setDataSource(&lines);
  sub->setMasterLink("ABREV", "PROF");
  r.addDataText(sub, "ASIG");
  ReportBand* foot = r.addBand(BandKind::SubDetailFooter, "PieLineas");
  foot->setHeight(10);
  r.addLabel(foot)->setCaption("fin");
  // The footer follows a master's lines, and by default only when that master has lines.
  sub->setFooterBand(foot);

  ReportDocument d = r.run();
  ASSERT_EQ(d.pageCount(), 3);  // every master starts a page
  EXPECT_EQ(d.pages[0].texts(), QStringList({"ANA", "MAT", "LEN", "fin"}));
  EXPECT_EQ(d.pages[1].texts(), QStringList({"BEA"}));  // no lines: no footer
  EXPECT_EQ(d.pages[2].texts(), QStringList({"CAR", "FIS", "fin"}));

  // With printIfEmpty on, the sub-detail's footer prints even for BEA, who has no lines.
  sub->setPrintIfEmpty(true);
  d = r.run();
  EXPECT_EQ(d.pages[1].texts(), QStringList({"BEA", "fin"}));

  // A master row left out leaves no empty footer behind.
  master->beforePrint = [&](bool& print) { print = masters.text("ABREV") != "BEA"; };
  d = r.run();
  ASSERT_EQ(d.pageCount(), 2);
  EXPECT_EQ(d.pages[0].texts(), QStringList({"ANA", "MAT", "LEN", "fin"}));
  EXPECT_EQ(d.pages[1].texts(), QStringList({"CAR", "FIS", "fin"}));
}

// A sub-detail whose rows run on to further pages repeats its header at the
// top of each (before the row that moved there); the header's handler can
// still leave it out, as before the first row here.
TEST(ReportLayout, ASubDetailsHeaderRepeatsOnEveryPageItGoesOnTo) {
  Report r;
  r.page().paper = PaperSize::Custom;
  r.page().widthMm = 100;
  r.page().lengthMm = 60;  // about 150 pixels of rows
  int n = 0;
  // Resetting n in the report's before-print makes every run supply exactly one master row.
  r.beforePrint = [&](bool&) { n = 0; };
  r.needData = [&] { return n++ < 1; };
  ReportBand* master = r.addBand(BandKind::Detail, "Maestro");
  master->setHeight(30);
  r.addLabel(master)->setCaption("ANA");
  int fila = 0;
  ReportBand* sub = r.addBand(BandKind::SubDetail, "Lineas");
  sub->setHeight(20);
  // Lines keep coming while fila < 20. fila goes up in the sub-detail's before-print, so the
  // captions run from L1 to L20.
  sub->needData = [&] { return fila < 20; };
  ReportLabel* linea = r.addLabel(sub);
  sub->beforePrint = [&](bool&) { linea->setCaption(QStringLiteral("L%1").arg(++fila)); };
  ReportBand* cabecera = r.addBand(BandKind::SubDetailHeader, "CabeceraLineas");
  cabecera->setHeight(15);
  r.addLabel(cabecera)->setCaption("ANA (sigue)");
  // The header is left out before the first line, because fila is still 0 then. Repeats on later
  // pages see fila > 0 and print.
  cabecera->beforePrint = [&](bool& print) { print = fila > 0; };
  cabecera->setRepeatOnNewPage(true);
  sub->setHeaderBand(cabecera);

  ReportDocument d = r.run();
  ASSERT_GE(d.pageCount(), 3);
  EXPECT_EQ(d.pages[0].texts().mid(0, 2), QStringList({"ANA", "L1"}));
  EXPECT_FALSE(d.pages[0].texts().contains("ANA (sigue)"));
  int lineas = 0;
  for (int p = 0; p < d.pageCount(); ++p) {
    const QStringList t = d.pages[p].texts();
    // On every page after the first, the repeated header is the first text.
    if (p > 0) EXPECT_EQ(t.value(0), "ANA (sigue)") << p << ": " << t.join(",").toStdString();
    for (const QString& x : t) lineas += x.startsWith('L');
  }
  // All 20 lines must appear across the pages, none lost or duplicated by the breaks.
  EXPECT_EQ(lineas, 20);

  // Without the repeat the header prints once, where the handler lets it.
  fila = 0;
  cabecera->setRepeatOnNewPage(false);
  d = r.run();
  // This only checks that pages after the first never carry the header.
  for (int p = 1; p < d.pageCount(); ++p) EXPECT_FALSE(d.pages[p].texts().contains("ANA (sigue)")) << p;
}

// A layout wider than the sheet's printable width is laid out again on a
// page as much larger as it needs and drawn smaller on the sheet: the text
// at its right end comes out on paper, inside the margin.
TEST(ReportLayout, ALayoutWiderThanThePageIsScaledToFitNotCut) {
  Report r;  // A4 portrait: 718 printable pixels
  int n = 0;
  r.beforePrint = [&](bool&) { n = 0; };  // every run from the first row
  // Sixty rows of 20 pixels each.
  r.needData = [&] { return n++ < 60; };
  ReportBand* header = r.addBand(BandKind::PageHeader, "Cabecera");
  header->setHeight(20);
  header->frame().bottom = true;
  r.addLabel(header, "Titulo")->setCaption("Lista");
  ReportBand* detail = r.addBand(BandKind::Detail, "Detalle");
  detail->setHeight(20);
  ReportLabel* lejos = r.addLabel(detail, "Lejos");
  lejos->setCaption("FIN");
  // The label ends at 1060 pixels, well past the 718 printable pixels.
  lejos->setBounds(1000, 0, 60, 17);
  ReportShape* marca = r.addShape(detail, "Marca");
  // The mark spans 1040 to 1056 across and 2 to 14 down inside the detail band.
  marca->setBounds(1040, 2, 16, 12);
  marca->setPen(ReportShape::Pen::Clear);
  marca->setBrushColor(Qt::red);

  const ReportDocument d = r.run();
  ASSERT_GE(d.pageCount(), 1);
  EXPECT_NEAR(d.pageSize.width(), mmToPixels(210), 0.5) << "the sheet stays A4";
  const double escala = d.pages[0].scale;
  EXPECT_LT(escala, 1.0);
  const double margen = mmToPixels(10);
  // The far end at 1060, scaled and offset by the left margin, must stay within 200 mm, which is
  // the sheet minus the right margin.
  EXPECT_LE(margen + escala * (1060 + 0.5), mmToPixels(200) + 0.5) << "the far end inside the right margin";
  // After the run, the report's scale equals the first page's scale.
  EXPECT_EQ(r.scale(), escala);
  // More rows a page: the page laid out is taller by as much.
  EXPECT_LT(d.pageCount(), 60 * 20 / 1000 + 1);
  // The page header's rule spans the larger page.
  bool regla = false;
  for (const RecordedItem& i : d.pages[0].items)
    if (i.kind == RecordedItem::Kind::Line && i.element == "Cabecera")
      regla = regla || i.rect.right() >= 1060 - 0.5;
  EXPECT_TRUE(regla);
  // On paper: the red mark where the scale puts it.
  const QImage hoja = renderRecordedPage(d, 0);
  // The mark's centre is at 1048 across, and 20 + 8 down: the 20-pixel header plus the mark's
  // 2-pixel top plus half its 12-pixel height. Both are scaled and offset by the margin.
  const QPoint enMarca(qRound(margen + escala * 1048), qRound(margen + escala * (20 + 8)));
  EXPECT_EQ(hoja.pixelColor(enMarca), QColor(Qt::red));
  EXPECT_TRUE(findText(d, "FIN").item);

  // Without fitting the layout runs past the sheet, as designed.
  Report sinAjuste;
  // With fitWidth off, nothing is scaled, even though the label runs past the sheet.
  sinAjuste.fitWidth = false;
  ReportBand* b = sinAjuste.addBand(BandKind::Title);
  sinAjuste.addLabel(b)->setBounds(1000, 0, 60, 17);
  EXPECT_EQ(sinAjuste.run().pages[0].scale, 1.0);
}

TEST(ReportLayout, GroupHeadersAndFootersFollowTheGroupValue) {
  Report r;
  MemoryDataSource rows({{"CURSO"}, {"NOMBRE"}});
  rows.addRow({"1A", "x"});
  rows.addRow({"1A", "y"});
  rows.addRow({"2B", "z"});
  r.setDataSource(&rows);
  ReportBand* gh = r.addBand(BandKind::GroupHeader);
  gh->groupExpression = [&] { return rows.text("CURSO"); };
  gh->setHeight(20);
  r.addExpressionText(gh, [&] { return "Curso " + rows.text("CURSO"); });
  ReportBand* gf = r.addBand(BandKind::GroupFooter);
  gf->setHeight(20);
  r.addLabel(gf)->setCaption("--");
  // Attaching the footer to the group header makes it close each group.
  gh->setFooterBand(gf);
  ReportBand* detail = r.addBand(BandKind::Detail);
  detail->setHeight(20);
  r.addDataText(detail, "NOMBRE");
  // The change from 1A to 2B prints 1A's footer before 2B's header, and the last group's footer
  // prints at the end.
  EXPECT_EQ(reporttest::allTexts(r.run()),
            QStringList({"Curso 1A", "x", "y", "--", "Curso 2B", "z", "--"}));
}

TEST(ReportLayout, TextElementProperties) {
  Report r;
  // The mutable counter answers true once, giving a single row with no data source set.
  r.needData = [n = 0]() mutable { return n++ < 1; };  // one row, no data set
  ReportBand* band = r.addBand(BandKind::Detail, "Banda");
  band->setHeight(30);
  r.fontColor = Qt::darkRed;  // taken by the elements created from now on
  // Height of one text line in the report's font, used to check the memo's stretched height.
  const double line = Report::textHeight(r.font);

  ReportLabel* memo = r.addLabel(band, "Memo");
  // The caption breaks with CRLF, and the recorded text is compared with plain LF line breaks
  // below.
  memo->setCaption("uno dos tres cuatro cinco seis siete ocho\r\nnueve");
  memo->setBounds(0, 0, 80, 15);
  memo->setWordWrap(true);
  memo->setAutoStretch(true);
  ReportLabel* sized = r.addLabel(band, "Ajustada");
  sized->setCaption("ancho");
  sized->setBounds(300, 0, 200, 15);
  // Auto-size with right alignment keeps the right edge at 300 + 200 and lets the width shrink to
  // fit the text.
  sized->setAutoSize(true);
  sized->setAlignment(ReportAlignment::Right);
  ReportLabel* hidden = r.addLabel(band, "Oculta");
  hidden->setCaption("oculta");
  hidden->setVisible(false);
  ReportLabel* disabled = r.addLabel(band, "Apagada");
  disabled->setCaption("apagada");
  disabled->setEnabled(false);
  ReportLabel* framed = r.addLabel(band, "Marco");
  framed->setCaption("marco");
  framed->setBounds(100, 0, 50, 15);
  framed->frame().setAll(true);
  framed->setTransparent(false);
  framed->setColor(Qt::yellow);
  framed->setFontSize(2);  // clamps to 4 points
  ReportShape* back = r.addShape(band, "Fondo");
  back->setBounds(0, 0, 10, 10);
  back->setPen(ReportShape::Pen::Dotted);
  // Moves the shape to the start of the band's paint order, so it is painted first.
  back->sendToBack();
  ReportBand* other = r.addBand(BandKind::Summary, "Resumen");
  // Created on the detail band and then moved to the summary band, where it must print.
  ReportLabel* moved = r.addLabel(band, "Movida");
  moved->setCaption("movida");
  moved->setBand(other);

  ReportDocument d = r.run();
  ASSERT_EQ(d.pageCount(), 1);
  const auto& items = d.pages[0].items;
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().element, "Fondo");  // sent to the back: painted first
  EXPECT_EQ(items.front().pen.style(), Qt::DotLine);
  const RecordedItem* m = findText(d, "uno dos tres cuatro cinco seis siete ocho\nnueve").item;
  // The unwrapped caption, even with CRLF turned into LF, must not appear as one item.
  EXPECT_FALSE(m) << "the memo must wrap at 80 pixels";
  for (const RecordedItem& i : items) {
    if (i.element == "Memo") {
      const QStringList lines = i.text.split('\n');
      EXPECT_GE(lines.size(), 3);
      EXPECT_EQ(lines.last(), "nueve");
      // Height equals the number of lines times the line height, and each line fits in 80 pixels.
      EXPECT_NEAR(i.rect.height(), lines.size() * line, 0.01);
      for (const QString& l : lines) EXPECT_LE(Report::textWidth(r.font, l), 80);
    }
    if (i.element == "Ajustada") {
      // The right edge stays at the left margin plus 500, while the width shrinks below 60.
      EXPECT_NEAR(i.rect.right(), mmToPixels(10) + 500, 0.01);  // grows to the left
      EXPECT_LT(i.rect.width(), 60);
    }
    if (i.element == "Memo") {
      EXPECT_EQ(i.color, QColor(Qt::darkRed));
    }
    if (i.element == "Marco" && i.kind == RecordedItem::Kind::Text) {
      EXPECT_EQ(i.brush.color(), QColor(Qt::yellow));
      EXPECT_DOUBLE_EQ(i.font.pointSizeF(), 4);
    }
  }
  int frameLines = 0;
  for (const RecordedItem& i : items)
    if (i.element == "Marco" && i.kind == RecordedItem::Kind::Line) ++frameLines;
  // One Line item for each of the four frame sides.
  EXPECT_EQ(frameLines, 4);
  EXPECT_FALSE(findText(d, "oculta").item);
  EXPECT_FALSE(findText(d, "apagada").item);
  // The stretched memo made the band taller: the summary starts below it.
  const RecordedItem* sum = findText(d, "movida").item;
  ASSERT_TRUE(sum);
  double memoBottom = 0;
  for (const RecordedItem& i : items)
    if (i.element == "Memo") memoBottom = i.rect.bottom();
  // The summary's label starts exactly at the memo's bottom, so the band grew by the stretched
  // height.
  EXPECT_NEAR(sum->rect.top(), memoBottom, 0.01);
}

TEST(ReportLayout, PicturesAndSystemData) {
  QTemporaryDir dir;
  QImage logo(40, 30, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  // The same blue image is saved as JPEG and as BMP, one file for each picture.
  ASSERT_TRUE(logo.save(dir.filePath("logoxq.jpg")));
  ASSERT_TRUE(logo.save(dir.filePath("logoxq.bmp")));
  // Restores the default locale when the test ends, also after a failed ASSERT returns early.
  struct RestoreLocale {
    QLocale locale;
    ~RestoreLocale() { QLocale::setDefault(locale); }
  } restoreLocale{QLocale()};
  // An English (US) process locale, to show that the printed formats ignore it.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  Report r;
  // A fixed clock makes the date-time text predictable.
  r.setNow(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
  // Two rows, so every element prints twice.
  r.needData = [n = 0]() mutable { return n++ < 2; };
  ReportBand* band = r.addBand(BandKind::Detail);
  band->setHeight(100);
  ReportPicture* stretched = r.addPicture(band, "Estirada");
  EXPECT_TRUE(stretched->load(dir.filePath("logoxq.jpg")));
  stretched->setBounds(0, 0, 65, 73);
  stretched->setStretch(true);
  ReportPicture* natural = r.addPicture(band, "Natural");
  EXPECT_TRUE(natural->load(dir.filePath("logoxq.bmp")));
  natural->setBounds(100, 0, 20, 73);  // narrower than the picture: cut
  ReportPicture* missing = r.addPicture(band, "Falta");
  // The load fails, and the element then records no image.
  EXPECT_FALSE(missing->load(dir.filePath("no.jpg")));
  r.addSystemData(band, ReportSystemData::Data::DetailNumber, QString::fromUtf8("Nº "));
  r.addSystemData(band, ReportSystemData::Data::DateTime);

  ReportDocument d = r.run();
  ASSERT_EQ(d.pageCount(), 1);
  int pictures = 0;
  for (const RecordedItem& i : d.pages[0].items) {
    if (i.kind != RecordedItem::Kind::Image) continue;
    ++pictures;
    EXPECT_NE(i.element, "Falta");
    if (i.element == "Estirada") {
      // The stretched picture fills its 65x73 bounds. The natural one keeps the image's 30-pixel
      // height and is cut to its 20-pixel width.
      EXPECT_EQ(i.rect.size(), QSizeF(65, 73));
    } else if (i.element == "Natural") {
      EXPECT_EQ(i.rect.size(), QSizeF(20, 30));
    }
  }
  // Two pictures per row times two rows. The missing picture adds none.
  EXPECT_EQ(pictures, 4);  // two rows
  // The program's own formats (Spanish by default), whatever the locale.
  const QString stamp = "14/03/2026 9:30:00";
  EXPECT_EQ(d.pages[0].texts(), QStringList({QString::fromUtf8("Nº 1"), stamp,
                                             QString::fromUtf8("Nº 2"), stamp}));
  // Drawn stretched: the blue (a JPEG: nearly pure) fills the element.
  QImage page = renderRecordedPage(d, 0);
  // The point (60, 70) lies inside the 65x73 element, offset by the 10 mm margin, since there is
  // no header above the detail band.
  const QColor corner = page.pixelColor(qRound(mmToPixels(10)) + 60, qRound(mmToPixels(10)) + 70);
  EXPECT_GT(corner.blue(), 240);
  EXPECT_LT(corner.red(), 15);
}

// Dates, times and numbers follow the formats the program installed, never
// the process locale; unusable settings fall back to the defaults.
TEST(ReportLayout, DatesTimesAndNumbersFollowTheProgramsFormats) {
  struct Restore {
    // Puts the default formats back at the end, so other tests see them.
    ~Restore() { setReportFormats(ReportFormats()); }
  } restore;
  struct RestoreLocale {
    QLocale locale;
    ~RestoreLocale() { QLocale::setDefault(locale); }
  } restoreLocale{QLocale()};
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  auto texts = [] {
    Report r;
    r.setNow(QDateTime(QDate(2024, 9, 16), QTime(8, 5, 7)));
    // CUOTA is a number field and CODIGO is a text field.
    MemoryDataSource rows({{"CUOTA", ReportFieldKind::Number}, {"CODIGO"}});
    rows.addRow({"-12.50", "1.5"});
    r.setDataSource(&rows);
    ReportBand* detail = r.addBand(BandKind::Detail);
    r.addDataText(detail, "CUOTA");
    r.addDataText(detail, "CODIGO");  // a text field is left as it is
    r.addSystemData(detail, ReportSystemData::Data::Date);
    r.addSystemData(detail, ReportSystemData::Data::Time);
    return reporttest::allTexts(r.run());
  };
  // Defaults: a comma decimal separator for number fields, the text field unchanged,
  // day/month/year dates, and the hour without a leading zero.
  EXPECT_EQ(texts(), QStringList({"-12,50", "1.5", "16/09/2024", "8:05:07"}));

  ReportFormats iso;
  iso.dateFormat = "yyyy-MM-dd";
  iso.timeFormat = "HH:mm";
  iso.decimalSeparator = '.';
  setReportFormats(iso);
  // The set formats apply to number fields, dates and times alike. The text field still shows 1.5.
  EXPECT_EQ(texts(), QStringList({"-12.50", "1.5", "2024-09-16", "08:05"}));

  ReportFormats broken;
  broken.dateFormat = " ";
  broken.timeFormat.clear();
  // A blank date format, an empty time format and a digit as the separator all give the default
  // output, as the next check shows.
  broken.decimalSeparator = '7';
  setReportFormats(broken);
  EXPECT_EQ(texts(), QStringList({"-12,50", "1.5", "16/09/2024", "8:05:07"}));

  // The helpers printouts use for their own texts (totals).
  const ReportFormats& f = reportFormats();
  // After the broken formats were set, these helpers use a comma and no thousands grouping.
  EXPECT_EQ(f.number(1234.5, 2), "1234,50");
  // -0.001 rounds to zero and prints with no minus sign.
  EXPECT_EQ(f.number(-0.001, 2), "0,00");
  // With no decimals given, 0.25 keeps its two decimals and 30 shows none.
  EXPECT_EQ(f.number(0.25), "0,25");
  EXPECT_EQ(f.number(30), "30");
  struct Case {
    const char* text;
    std::optional<double> value;
    int decimals;
  };
  // Accepted: comma decimals and surrounding spaces, with the decimal count reported. Rejected:
  // leading zeros, a dot separator, a dangling or leading comma, space-grouped thousands,
  // non-numbers and a 16-digit string.
  const Case cases[] = {{"12,50", 12.5, 2}, {" -3 ", -3, 0},        {"0,5", 0.5, 1},
                        {"007", {}, 0},     {"12.50", {}, 0},      {"1,", {}, 0},
                        {",5", {}, 0},      {"1 000", {}, 0},      {"P.: 1", {}, 0},
                        {"1234567890123456", {}, 0}};
  for (const Case& c : cases) {
    // Preset to -1, so it shows whether parsing set it. It is only checked when a value came back.
    int decimals = -1;
    EXPECT_EQ(f.parseNumber(c.text, &decimals), c.value) << c.text;
    if (c.value) {
      EXPECT_EQ(decimals, c.decimals) << c.text;
    }
  }
}

TEST(ReportLayout, ZOrderFollowsFrontAndBackMoves) {
  Report r;
  ReportBand* band = r.addBand(BandKind::Detail);
  ReportBand* other = r.addBand(BandKind::Summary);
  auto order = [&] {
    QStringList names;
    // elements() is in paint order, from back to front.
    for (const ReportElement* e : band->elements()) names << e->name();
    return names.join("");
  };
  for (const char* n : {"A", "B", "C", "D"}) r.addLabel(band, n);
  EXPECT_EQ(order(), "ABCD");
  r.findElement("A")->bringToFront();
  r.findElement("D")->sendToBack();
  r.addLabel(band, "E");
  // ABCD; A to front gives BCDA; D to back gives DBCA; a new element is appended on top, giving
  // DBCAE.
  EXPECT_EQ(order(), "DBCAE");
  r.findElement("B")->bringToFront();
  r.findElement("C")->sendToBack();
  r.findElement("A")->bringToFront();
  // B to front gives DCAEB; C to back gives CDAEB; A to front gives CDEBA.
  EXPECT_EQ(order(), "CDEBA");
  r.findElement("E")->setBand(other);
  r.findElement("E")->setBand(band);  // back on top
  r.findElement("D")->bringToFront();
  // Moving E away and back gives CDBA, then CDBAE with E on top; D to front gives CBAED.
  EXPECT_EQ(order(), "CBAED");
}

TEST(ReportLayout, TextMetricsInReportPixels) {
  QFont small("Arial", 8), large("Arial", 16);
  // An 8-point line height in report pixels must fall between 8 and 20.
  EXPECT_GT(Report::textHeight(small), 8);
  EXPECT_LT(Report::textHeight(small), 20);
  EXPECT_GT(Report::textHeight(large), 1.7 * Report::textHeight(small));
  EXPECT_GT(Report::textWidth(large), 1.7 * Report::textWidth(small));
  // Two O's measure exactly twice the one-argument width, so widths add up per character here.
  EXPECT_NEAR(Report::textWidth(small, "OO"), 2 * Report::textWidth(small), 0.01);
}
