// A report over dBase cursors: the master table in its index order and
// filter, the detail lines through either kind of master link.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/core/dbf_cursor.h"
#include "platform/report.h"
#include "platform/report_dbf_source.h"
#include "support/temp_folder.h"

using namespace platform;

namespace {

// Builds a two-table dBase database in a temporary start folder: three teachers, each with a
// numeric key, an abbreviation, a name and a memo, and three subject lines keyed by the teacher's
// abbreviation, so ZU has two lines, AL one and MU none.
struct School {
  testsupport::TempStartFolder dir;
  DbfDatabase db{dir.path()};

  School() {
    db.createTable("Prof", {numericField("N", 4), charField("ABREV", 6), charField("NOMBRE", 20),
                            memoField("NOTA")},
                   {indexOn("N"), indexOn("NOMBRE")});
    db.createTable("Asig", {charField("PROF", 6), charField("ASIG", 6)}, {indexOn("PROF")});
    DbfCursor p(db, "Prof");
    p.open();
    // The first memo holds a CRLF pair, which the report later prints as a single newline; the
    // second name carries a single byte for the ñ, and the test expects it back as "Muñoz".
    const char* teachers[][4] = {{"1", "ZU", "Zubiri", "uno\r\ndos"},
                                 {"2", "MU", "Mu\xF1oz", ""},
                                 {"3", "AL", "Alonso", ""}};
    for (auto& t : teachers) {
      p.append();
      p.setText("N", t[0]);
      p.setText("ABREV", t[1]);
      p.setText("NOMBRE", t[2]);
      p.setText("NOTA", t[3]);
      EXPECT_TRUE(p.post());
    }
    p.close();
    DbfCursor a(db, "Asig");
    a.open();
    // ZU gets MAT before LEN, and the report is expected to give them back in that order under
    // Zubiri.
    for (auto& l : {std::pair{"ZU", "MAT"}, {"AL", "FIS"}, {"ZU", "LEN"}}) {
      a.append();
      a.setText("PROF", l.first);
      a.setText("ASIG", l.second);
      EXPECT_TRUE(a.post());
    }
    a.close();
  }
};

}  // namespace

TEST(ReportDbfSource, WalksTheCursorOrderAndLinksDetailLines) {
  School s;
  DbfCursor prof(s.db, "Prof");
  prof.open();
  // The NOMBRE index orders the master rows Alonso, Muñoz, Zubiri, which is why the expected texts
  // start with "3" rather than "1".
  prof.setIndexName("NOMBRE");
  DbfCursor asig(s.db, "Asig");
  asig.open();
  DbfReportSource master(prof), lines(asig);
  // Field names match regardless of case ("n" finds N), and an unknown name yields Missing rather
  // than a failure.
  EXPECT_EQ(master.fieldKind("n"), ReportFieldKind::Number);
  EXPECT_EQ(master.fieldKind("NOTA"), ReportFieldKind::Memo);
  EXPECT_EQ(master.fieldKind("NADA"), ReportFieldKind::Missing);

  Report r;
  r.setDataSource(&master);
  ReportBand* detail = r.addBand(BandKind::Detail);
  r.addDataText(detail, "N");
  r.addDataText(detail, "NOMBRE");
  ReportBand* sub = r.addBand(BandKind::SubDetail);
  sub->setDataSource(&lines);
  // Report-side link: for each master row the band shows the detail rows whose PROF equals the
  // master's ABREV; MU has none, so "Muñoz" is followed directly by "1".
  sub->setMasterLink("ABREV", "PROF");
  r.addDataText(sub, "ASIG");
  const QStringList expected = {"3", "Alonso", "FIS", "2", QString::fromUtf8("Muñoz"),
                                "1", "Zubiri", "MAT", "LEN"};
  ReportDocument d = r.run();
  ASSERT_EQ(d.pageCount(), 1);
  EXPECT_EQ(d.pages[0].texts(), expected);

  // The same rows through the cursor's own master link.
  sub->setMasterLink({}, {});
  // Clearing the report's link and linking the cursors themselves must give the same texts; the
  // detail cursor takes the PROF index before it is tied to the master's ABREV.
  asig.setIndexName("PROF");
  asig.setMasterLink(&prof, "ABREV");
  EXPECT_EQ(r.run().pages[0].texts(), expected);

  // The cursor's filter holds for the report; memos keep their lines.
  prof.setFilter(DbfFilter::equals("ABREV", DbfValue("ZU")));
  prof.setFiltered(true);
  r.addDataText(detail, "NOTA");
  EXPECT_EQ(r.run().pages[0].texts(), QStringList({"1", "Zubiri", "uno\ndos", "MAT", "LEN"}));
}

// Numbers and dates of a table print in the program's formats, whatever the
// process locale: "1234,75" and "16/09/2024", not "1234.75" and "9/16/24".
TEST(ReportDbfSource, NumbersAndDatesInTheProgramsFormats) {
  testsupport::TempStartFolder dir;
  DbfDatabase db{dir.path()};
  db.createTable("Cuotas", {numericField("CUOTA", 7, 2), dateField("ALTA")}, {});
  DbfCursor c(db, "Cuotas");
  c.open();
  c.append();
  c.setFloat("CUOTA", 1234.75);
  c.setText("ALTA", "20240916");
  ASSERT_TRUE(c.post());
  c.append();  // an empty row: no number, no date
  ASSERT_TRUE(c.post());
  struct RestoreLocale {
    QLocale locale;
    ~RestoreLocale() { QLocale::setDefault(locale); }
  } restore{QLocale()};
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

  DbfReportSource rows(c);
  rows.first();
  // The text keeps a comma decimal separator despite the English default locale, while number()
  // still gives the stored double.
  EXPECT_EQ(rows.text("CUOTA"), "1234,75");
  EXPECT_DOUBLE_EQ(rows.number("CUOTA"), 1234.75);
  EXPECT_EQ(rows.text("ALTA"), "16/09/2024");
  rows.next();
  // The second row's blank fields give empty texts, not a zero or a zero date.
  EXPECT_EQ(rows.text("CUOTA"), "");
  EXPECT_EQ(rows.text("ALTA"), "");
}
