// The subject timetable dialog and its report: OK fills the table in the
// start folder and previews one row per period, one column per weekday.
#include <gtest/gtest.h>

#include <QDialog>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QPushButton>
#include <QTableView>
#include <cstdlib>

#include "model/lookups.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "platform/qt_text.h"
#include "platform/core/folders.h"
#include "platform/db_lookup.h"
#include "platform/modal.h"
#include "platform/report_export.h"
#include "platform/report_preview.h"
#include "platform/report_recording.h"
#include "printing/print_fixture.h"
#include "printing/subject_timetable_form.h"
#include "shell/core/settings_file.h"
#include "support/screen_captures.h"
#include "support/showcase_school.h"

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

// The showcase school's mathematics, picked from the list as a user does:
// every placed session on a whole hour of a weekday prints once, and the
// printout exports to PDF. TESALUMA_CAPTURAS names a folder that keeps a
// picture of the dialog and of the page, to look at.
TEST_F(SubjectTimetableFormTest, ShowcaseSubjectPickedFromTheListExportsToPdf) {
  shell::FijarConfiguracionPorDefecto(false);
  ASSERT_EQ(testsupport::GenerateShowcaseSchool(), 0);
  {
    platform::DbfCursor n(modulo->Database, "NomAsg.DBF");
    n.open();
    for (int i = 0; i < model::NumNombresAsig; ++i) {
      n.append();
      n.setText("ABREV", model::NombresAsig[i].ABREV);
      n.setText("NOMBRE", model::NombresAsig[i].NOMBRE);
      n.post();
    }
  }
  int esperadas = 0;
  const int mat = model::BuscarNombreAsig("MAT", model::SinValor);
  for (int s = 0; s <= model::UltimaSesion; ++s) {
    const model::TSesion& x = model::Sesiones[s];
    if (x.NombreAsig == mat && x.Celda >= 0 && x.Celda % 2 == 0) ++esperadas;
  }
  ASSERT_GT(esperadas, 0);

  printing::TFormSelecAsig dialogo;
  dialogo.resize(420, 150);
  dialogo.show();
  platform::DbLookupCombo* combo = dialogo.wwDBLookupComboDlgNomAsg;
  combo->dropDown();
  ASSERT_TRUE(combo->listVisible());
  const char* carpeta = std::getenv("TESALUMA_CAPTURAS");
  if (carpeta) {
    // The screen shows the dropped list too (under a real display).
    QApplication::processEvents();
    QPixmap foto = dialogo.screen()->grabWindow(0, dialogo.x(), dialogo.y(), 480, 420);
    if (foto.isNull()) foto = dialogo.grab();
    foto.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/selec_asig.png"));
  }
  int fila = -1;
  for (int r = 0; r < combo->listView()->model()->rowCount(); ++r)
    if (combo->listView()->model()->index(r, 0).data().toString().trimmed() == QStringLiteral("MAT")) fila = r;
  ASSERT_GE(fila, 0);
  combo->pick(fila);
  ASSERT_EQ(combo->text().trimmed(), QStringLiteral("MAT"));

  platform::ReportDocument doc;
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) doc = p->report().document();
      return static_cast<int>(QDialog::Accepted);
    });
    dialogo.BOK->click();
  }
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_EQ(testsupport::TextsOf(doc.pages[0], "LabelTitulo"), QStringList{QString::fromUtf8("HORARIO - Matemáticas")});
  int lineas = 0;
  for (const QString& t : testsupport::TextsOf(doc.pages[0], "QRDBText"))
    lineas += static_cast<int>(t.count(QLatin1Char('(')));
  EXPECT_EQ(lineas, esperadas);
  testsupport::GuardarInforme(doc, "asignatura");
  const std::string pdf = dir.file("asignatura.pdf");
  QString error;
  ASSERT_TRUE(platform::exportReport(doc, platform::ExportFormat::Pdf, QString::fromStdString(pdf), &error))
      << error.toStdString();
  EXPECT_EQ(dir.read("asignatura.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
