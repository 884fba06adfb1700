// The subject timetable dialog and its report: OK fills the table in the
// start folder and previews one row per period, one column per weekday.
#include <gtest/gtest.h>

#include <QDialog>

#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "platform/qt_text.h"
#include "platform/core/folders.h"
#include "platform/db_lookup.h"
#include "platform/modal.h"
#include "platform/report_recording.h"
#include "printing/print_fixture.h"
#include "printing/subject_timetable_form.h"

namespace {

class SubjectTimetableFormTest : public testsupport::PrintTest {};

TEST_F(SubjectTimetableFormTest, OkPreviewsTheChosenSubjectsTimetable) {
  TinySchool();
  Place(0, 1, 2);  // 1A MAT, Tuesday's second hour
  // 1B's MAT at the same time: the same teacher, so set by hand (the
  // printout reads only the cells).
  model::Sesiones[testsupport::RingsOfLine(5).at(0)].Celda = model::CeldaDeDiaFranja(1, 2);
  // A sixth day: kept in the table, never printed.
  model::Sesiones[testsupport::RingsOfLine(5).at(1)].Celda = model::CeldaDeDiaFranja(5, 0);
  printing::TFormSelecAsig dialogo;
  dialogo.wwDBLookupComboDlgNomAsg->setText(QStringLiteral("MAT"));
  int previsualizados = 0;
  {
    platform::ScopedModalDriver driver([&](QDialog&) {
      ++previsualizados;
      return static_cast<int>(QDialog::Rejected);
    });
    dialogo.BOKClick();
  }
  EXPECT_EQ(previsualizados, 1);
  EXPECT_EQ(dialogo.MaxSesionesCelda, 2);

  // The report over the table the dialog wrote.
  platform::DbfDatabase db(platform::startFolder());
  printing::TFormHorarioPorAsig informe(dialogo, db);
  EXPECT_EQ(informe.BandaDetalle->height(), 21) << "two 10-pixel lines and the frame";
  const platform::ReportDocument doc = informe.QR.run();
  ASSERT_EQ(doc.pages.size(), 1U);
  EXPECT_EQ(testsupport::TextsOf(doc.pages[0], "QRDBText1"),
            (QStringList{"1", "2", "3", "4", "5", "6"}));
  const QStringList martes = testsupport::TextsOf(doc.pages[0], "QRDBText3");
  ASSERT_EQ(martes.size(), 6);
  EXPECT_TRUE(martes[1].contains(QStringLiteral("(1A")) && martes[1].contains(QStringLiteral("(1B")))
      << martes[1].toStdString();
  EXPECT_EQ(testsupport::TextsOf(doc.pages[0], "QRLabelDia").size(), 5) << "five weekdays printed";
  int lineas1B = 0;
  for (const platform::RecordedItem& i : doc.pages[0].items) {
    if (!i.element.startsWith(QStringLiteral("QRDBText")) || i.element == QStringLiteral("QRDBText1")) continue;
    EXPECT_EQ(i.rect.height(), 20) << "one 10-pixel line per session of the fullest cell";
    lineas1B += static_cast<int>(i.text.count(QStringLiteral("(1B")));
  }
  EXPECT_EQ(lineas1B, 1) << "Tuesday's only: the sixth day is not printed";
  platform::DbfCursor t(db, "horarioasig.dbf");
  t.open();
  t.first();
  EXPECT_TRUE(platform::fromCp1252(t.text(t.fieldIndexChecked("DIA6"))).contains(QStringLiteral("(1B")));
}

TEST_F(SubjectTimetableFormTest, AnUnknownSubjectPrintsNothing) {
  TinySchool();
  printing::TFormSelecAsig dialogo;
  dialogo.wwDBLookupComboDlgNomAsg->setText(QStringLiteral("XYZ"));
  int previsualizados = 0;
  platform::ScopedModalDriver driver([&](QDialog&) {
    ++previsualizados;
    return static_cast<int>(QDialog::Rejected);
  });
  dialogo.BOKClick();
  EXPECT_EQ(previsualizados, 0);
  EXPECT_FALSE(platform::DbfDatabase(platform::startFolder()).tableExists("horarioasig.dbf"));
}

}  // namespace
