// The all-timetables report over a small school: the rows repeated on every
// horizontal pass, the page header's columns where the rows' cells are, the
// selection applied to the rows, the sessions in their cells (merged over
// their periods, a room's on successive lines), the frames of empty cells,
// and the draft look.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <set>

#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/modal.h"
#include "platform/report_preview.h"
#include "printing/all_timetables_report.h"
#include "printing/print_fixture.h"
#include "printing/print_selection_form.h"
#include "printing/timetable_print.h"
#include "shell/core/settings_file.h"
#include "support/clock_schools.h"
#include "support/print_checks.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/solution_view.h"

namespace {

using platform::RecordedItem;

class AllTimetablesReportTest : public testsupport::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    printing::SeleccionHorarios = printing::SeleccionHorario;
  }
  // The printout of a kind (1 teachers, 2 groups, 3 rooms) of the tiny
  // school on paper ancho millimetres wide, every entity a row.
  printing::TFormHorarios& Todos(int tipo, double ancho) {
    printing::SeleccionHorarios.Ancho = static_cast<float>(ancho);
    std::vector<int> filas(static_cast<size_t>(tipo == 1   ? model::NumProfesores
                                               : tipo == 2 ? model::NumGrupos
                                                           : model::NumAulas));
    std::iota(filas.begin(), filas.end(), 0);
    shell::TConfigVista& c = tipo == 1 ? shell::ConfigProfes : tipo == 2 ? shell::ConfigGrupos : shell::ConfigAulas;
    todos = std::make_unique<printing::TFormHorarios>(tipo, c, filas);
    todos->CalcularDisposicion();
    return *todos;
  }
  printing::TFormHorarios& Groups(double ancho) { return Todos(2, ancho); }
  // Only the row of this abbreviation.
  static void SoloFila(const char* abrev) {
    std::snprintf(printing::SeleccionHorarios.Abreviaturas, sizeof printing::SeleccionHorarios.Abreviaturas, ",%s,",
                  abrev);
  }
  // Left edges of the rectangles (cells) of a page by element name prefix.
  static std::map<QString, double> Lefts(const platform::RecordedPage& page, const QString& prefijo,
                                         RecordedItem::Kind kind) {
    std::map<QString, double> r;
    for (const RecordedItem& i : page.items)
      if (i.kind == kind && i.element.startsWith(prefijo)) r[i.element] = i.rect.left();
    return r;
  }
  void TearDown() override {
    todos.reset();
    PrintTest::TearDown();
  }
  std::unique_ptr<printing::TFormHorarios> todos;
};

using testsupport::Item;

// Lines of the tiny school: MAT, LEN, ING, CIE, EF of 1A, then of 1B.
using testsupport::CIE1A;
using testsupport::MAT1A;
using testsupport::MAT1B;

TEST_F(AllTimetablesReportTest, EveryPassRepeatsTheRowsUnderItsOwnHeader) {
  TinySchool();
  printing::TFormHorarios& f = Groups(150);
  ASSERT_GE(f.Pasadas.size(), 2U) << "the week is wider than the page";
  const platform::ReportDocument doc = f.QR.run();
  ASSERT_EQ(doc.pages.size(), f.Pasadas.size()) << "one page a pass, none with a header alone";
  std::set<int> columnas;
  for (size_t n = 0; n < doc.pages.size(); ++n) {
    const platform::RecordedPage& page = doc.pages[n];
    EXPECT_EQ(testsupport::TextsOf(page, "LabNombreST"), (QStringList{"1A", "1B"})) << "page " << n;
    // The cells of each day under its period labels: frame 0's cell of
    // column c is printed where the period label of c is.
    const auto horas = Lefts(page, "EtiquetaHora", RecordedItem::Kind::Text);
    ASSERT_FALSE(horas.empty());
    const printing::TDisposicionHorarios& d = f.Disposicion;
    int enPagina = 0;
    for (int dia = 0; dia < model::NumDias; ++dia)
      for (int k = d.Primera; k < d.Fin; k += d.Paso) {
        const int c = d.Columna(dia, k);
        const auto h = horas.find(QStringLiteral("EtiquetaHora%1_0").arg(c));
        if (h == horas.end()) continue;
        ++enPagina;
        EXPECT_TRUE(columnas.insert(c).second) << "column " << c << " printed twice";
        EXPECT_NEAR(h->second, printing::IzquierdaColumna(d, 0, c, f.Pasadas[n].OrigenX) + 10 * 96 / 25.4, 1.5);
      }
    EXPECT_GT(enPagina, 0);
  }
  EXPECT_EQ(static_cast<int>(columnas.size()), model::NumDias * model::NumHoras) << "every column once";
}

// Two "Tit" slots of the header print the title at both places; the first
// stays where it was.
TEST_F(AllTimetablesReportTest, EveryHeaderElementPrintsWhereItWasPlaced) {
  TinySchool();
  shell::TConfigVista& c = shell::ConfigGrupos;
  std::strcpy(c.CodigosElementoCabecera[9], "Tit");
  c.RectElementoCabecera[9] = {300, 20, 450, 38};
  const platform::ReportDocument doc = Groups(1500).QR.run();
  ASSERT_EQ(doc.pages.size(), 1U);
  const double margen = 10 * 96 / 25.4;
  QList<QPointF> titulos;
  for (const RecordedItem& i : doc.pages[0].items)
    if (i.element.startsWith(QLatin1String("LabTitulo"))) titulos << i.rect.topLeft() - QPointF(margen + 80, margen);
  EXPECT_EQ(titulos, (QList<QPointF>{{0, 20}, {300, 20}}));
}

TEST_F(AllTimetablesReportTest, TheSelectionChoosesTheRowsOfEveryPass) {
  TinySchool();
  printing::SeleccionHorarios.Desde = printing::SeleccionHorarios.Hasta = 2;
  printing::TFormHorarios& f = Groups(150);
  const platform::ReportDocument doc = f.QR.run();
  ASSERT_EQ(doc.pages.size(), f.Pasadas.size());
  for (const platform::RecordedPage& page : doc.pages)
    EXPECT_EQ(testsupport::TextsOf(page, "LabNombreST"), QStringList{"1B"});
}

TEST_F(AllTimetablesReportTest, APlacedSessionPrintsInItsCell) {
  TinySchool();
  Place(0, 1, 2);  // 1A MAT on Tuesday's second hour
  printing::TFormHorarios& f = Groups(1500);
  ASSERT_EQ(f.Pasadas.size(), 1U);
  const platform::ReportDocument doc = f.QR.run();
  ASSERT_EQ(doc.pages.size(), 1U);
  const QStringList textos = testsupport::TextsOf(doc.pages[0], "Elemento0_1_2_0_");
  EXPECT_TRUE(textos.contains(QStringLiteral("MAT"))) << textos.join('|').toStdString();
  // The next hour holds nothing of it.
  EXPECT_FALSE(testsupport::TextsOf(doc.pages[0], "Elemento0_1_4_0_").contains(QStringLiteral("MAT")));
}

TEST_F(AllTimetablesReportTest, ASessionOfTwoPeriodsIsOneWideCellUnlessEveryPeriodIsWritten) {
  TinySchool();
  Place(CIE1A, 1, 0);  // Tuesday 08:00-10:00
  SoloFila("1A");
  printing::TFormHorarios& f = Groups(1500);
  const printing::TDisposicionHorarios& d = f.Disposicion;
  const int primera = d.Columna(1, 0), segunda = d.Columna(1, 2);
  platform::ReportDocument doc = f.QR.run();
  ASSERT_EQ(doc.pages.size(), 1U);
  const RecordedItem* celda = Item(doc.pages[0], QStringLiteral("Celda0_1_0"));
  ASSERT_TRUE(celda);
  EXPECT_EQ(celda->rect.width(), d.PosicionColumna[0][segunda] + d.AnchoColumna[0][segunda] -
                                     d.PosicionColumna[0][primera] - 1)
      << "as wide as both columns";
  EXPECT_FALSE(Item(doc.pages[0], QStringLiteral("Celda0_1_2"))) << "the covered column prints nothing";
  EXPECT_EQ(testsupport::TextsOf(doc.pages[0], QStringLiteral("Elemento0_1_")).count(QStringLiteral("CIE")), 1);

  shell::ConfigGrupos.RepetirEnCadaCelda = 1;
  doc = f.QR.run();
  ASSERT_TRUE(Item(doc.pages[0], QStringLiteral("Celda0_1_2")));
  EXPECT_EQ(Item(doc.pages[0], QStringLiteral("Celda0_1_0"))->rect.width(), d.AnchoColumna[0][primera] - 1);
  EXPECT_EQ(testsupport::TextsOf(doc.pages[0], QStringLiteral("Elemento0_1_")).count(QStringLiteral("CIE")), 2);
}

// A session of two periods whose second period begins the next pass: the
// first page's cell ends at that page's last column, and the next page
// prints the rest, framed and written, from its first column.
TEST_F(AllTimetablesReportTest, ASessionCrossingIntoTheNextPassPrintsOnBothPages) {
  TinySchool();
  Place(CIE1A, 1, 0);  // Tuesday 08:00-10:00
  SoloFila("1A");
  // Paper on which a pass ends with Tuesday's first period.
  const int segundaCelda = 2;
  int pasada = -1;
  for (double ancho = 100; ancho < 600 && pasada < 0; ancho += 1) {
    printing::TFormHorarios& f = Groups(ancho);
    for (size_t n = 1; n < f.Pasadas.size(); ++n)
      if (f.Pasadas[n].OrigenColumna == f.Disposicion.Columna(1, segundaCelda)) pasada = static_cast<int>(n);
  }
  ASSERT_GT(pasada, 0) << "no paper width ends a pass there";
  const printing::TDisposicionHorarios& d = todos->Disposicion;
  const platform::ReportDocument doc = todos->QR.run();
  ASSERT_EQ(doc.pages.size(), todos->Pasadas.size());
  const double margen = 10 * 96 / 25.4;

  const platform::RecordedPage& antes = doc.pages[static_cast<size_t>(pasada - 1)];
  const RecordedItem* primera = Item(antes, QStringLiteral("Celda0_1_0"));
  ASSERT_TRUE(primera);
  const int c0 = d.Columna(1, 0);
  const int finPagina =
      printing::IzquierdaColumna(d, 0, c0, todos->Pasadas[static_cast<size_t>(pasada - 1)].OrigenX) + d.AnchoColumna[0][c0] - 1;
  EXPECT_LE(primera->rect.right(), finPagina + margen) << "no overhang past the page's last column";
  EXPECT_TRUE(testsupport::TextsOf(antes, QStringLiteral("Elemento0_1_0_")).contains(QStringLiteral("CIE")));

  const platform::RecordedPage& despues = doc.pages[static_cast<size_t>(pasada)];
  const RecordedItem* resto = Item(despues, QStringLiteral("Celda0_1_2"));
  ASSERT_TRUE(resto) << "the rest of the session is framed on the next page";
  const int c1 = d.Columna(1, segundaCelda);
  EXPECT_NEAR(resto->rect.left(),
              printing::IzquierdaColumna(d, 0, c1, todos->Pasadas[static_cast<size_t>(pasada)].OrigenX) + margen, 1);
  EXPECT_TRUE(testsupport::TextsOf(despues, QStringLiteral("Elemento0_1_2_")).contains(QStringLiteral("CIE")));
}

TEST_F(AllTimetablesReportTest, ARoomListsItsLayersOnSuccessiveLines) {
  TinySchool();
  Place(MAT1A, 1, 2);  // room A1
  // 1B's MAT in A1 too, in the room's second layer.
  const int s = testsupport::RingsOfLine(MAT1B).at(0);
  const int celda = model::CeldaDeDiaFranja(1, 2);
  model::Sesiones[s].Celda = celda;
  model::Sesiones[s].Aula = 0;
  model::PrepararOcupacion(&model::Aulas[0])[1 * model::CeldasPorCapa + celda] = s;
  SoloFila("A1");
  for (int lineas : {2, 1}) {
    shell::ConfigAulas.LineasCelda = lineas;
    const platform::ReportDocument doc = Todos(3, 1500).QR.run();
    ASSERT_EQ(doc.pages.size(), 1U);
    const QStringList primera = testsupport::TextsOf(doc.pages[0], QStringLiteral("Elemento0_1_2_0_"));
    const QStringList segunda = testsupport::TextsOf(doc.pages[0], QStringLiteral("Elemento0_1_2_1_"));
    EXPECT_TRUE(primera.contains(QStringLiteral("1A"))) << primera.join('|').toStdString();
    if (lineas == 2)
      EXPECT_TRUE(segunda.contains(QStringLiteral("1B"))) << segunda.join('|').toStdString();
    else
      EXPECT_TRUE(segunda.isEmpty()) << "no line left for the second layer";
  }
}

TEST_F(AllTimetablesReportTest, EmptyFrameZeroCellsAreUnframedWhereFrameOneIsBusy) {
  // Frame 1 (1B's) runs half an hour later: its 09:30 period overlaps frame
  // 0's 09:00 and 10:00 periods.
  TinySchool(true);
  Place(MAT1B, 1, 2);
  SoloFila("PR1");
  const platform::ReportDocument doc = Todos(1, 1500).QR.run();
  ASSERT_EQ(doc.pages.size(), 1U);
  const platform::RecordedPage& p = doc.pages[0];
  EXPECT_TRUE(Item(p, QStringLiteral("Celda1_1_2"))) << "the session's own cell";
  EXPECT_FALSE(Item(p, QStringLiteral("Celda0_1_2")));
  EXPECT_FALSE(Item(p, QStringLiteral("Celda0_1_4")));
  EXPECT_TRUE(Item(p, QStringLiteral("Celda0_1_0"))) << "no overlap: framed though empty";
  EXPECT_TRUE(Item(p, QStringLiteral("Celda0_0_2"))) << "another day";
}

// A school of two frames in half-hour mode on A4 portrait, the default
// page: the passes used to end at Friday 04:30-05:00 (each pass printed only
// the columns from the first frame's next index on, and their number was
// capped by an estimate made frame by frame), so the groups and rooms lost
// Friday's 05:00 and 05:30 and the teachers the second frame's 06:00-06:30;
// that column, the second frame's alone, never had a day heading. Every
// period of both frames now prints, under the heading of its day.
TEST_F(AllTimetablesReportTest, ATwoFrameHalfHourWeekPrintsWholeOnA4UnderItsDayHeadings) {
  testsupport::BuildTwoFrameHalfHourSchool();
  const int s1 = testsupport::AddLine({.asig = "S1", .grupo = "G0", .prof = "P1", .aulas = {"R1"}, .nhoras = "1",
                                      .sesi = "1"});
  const int s2 = testsupport::AddLine({.asig = "S2", .grupo = "G1", .prof = "P2", .aulas = {"R2"}, .nhoras = "1",
                                      .sesi = "1"});
  ASSERT_TRUE(testsupport::BuildSessionsFromLines());
  Place(s1, 4, 10);  // Friday 05:00-06:00, frame 0
  Place(s2, 4, 10);  // Friday 05:30-06:30, frame 1
  printing::SeleccionHorarios.Alto = 297;
  for (int tipo = 1; tipo <= 3; ++tipo) {
    const platform::ReportDocument doc = Todos(tipo, 210).QR.run();
    QStringList viernes[2], asignaturas;
    for (const platform::RecordedPage& p : doc.pages) {
      for (const RecordedItem& i : p.items) {
        if (i.kind != RecordedItem::Kind::Text) continue;
        if (i.element.startsWith(QLatin1String("Elemento"))) asignaturas << i.text;
        if (!i.element.startsWith(QLatin1String("EtiquetaHora")) || i.text.trimmed().isEmpty()) continue;
        // The period's day heading stands over it.
        const int col = i.element.mid(12).section(QLatin1Char('_'), 0, 0).toInt();
        const int marco = i.element.section(QLatin1Char('_'), 1).toInt();
        const int dia = col / (2 * model::NumHoras);
        bool bajoSuDia = false;
        for (const RecordedItem& d : p.items)
          bajoSuDia = bajoSuDia || (d.kind == RecordedItem::Kind::Text && d.element.startsWith(QLatin1String("EtiquetaDia")) &&
                                    d.text.trimmed() == QString::fromLatin1(shell::NombresDias[dia]) &&
                                    d.rect.left() <= i.rect.center().x() && i.rect.center().x() <= d.rect.right());
        EXPECT_TRUE(bajoSuDia) << "kind " << tipo << ": " << i.text.toStdString() << " of frame " << marco;
        if (dia == 4) viernes[marco] << i.text.trimmed();
      }
    }
    EXPECT_EQ(viernes[0].size(), 12) << "kind " << tipo;
    EXPECT_EQ(viernes[1].size(), 12) << "kind " << tipo;
    EXPECT_TRUE(viernes[0].contains(QStringLiteral("05:30-06:00"))) << "kind " << tipo;
    EXPECT_TRUE(viernes[1].contains(QStringLiteral("06:00-06:30"))) << "kind " << tipo;
    EXPECT_TRUE(asignaturas.contains(QStringLiteral("S1"))) << "kind " << tipo;
    EXPECT_TRUE(asignaturas.contains(QStringLiteral("S2"))) << "kind " << tipo;
  }
}

TEST_F(AllTimetablesReportTest, DraftIsWhiteAndDottedAndTheColourComesBack) {
  TinySchool();
  Place(MAT1A, 0, 0);
  auto vista = VistaEnPagina(&views::TMarcoSoluc::TabProfes);
  ASSERT_EQ(shell::ConfigProfes.Color, 1);

  platform::ReportDocument doc;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (auto* s = qobject_cast<printing::TFormSelecImprimir*>(&d)) {
      s->CBBorrador->setChecked(true);
      s->EdAbrevHorarios->setText(QStringLiteral("PR1"));
      s->BOK->click();
      return s->result();
    }
    if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) doc = p->report().document();
    return static_cast<int>(QDialog::Accepted);
  });
  printing::ImprimirVistaActual();
  ASSERT_GE(doc.pageCount(), 1);
  const platform::RecordedPage& p = doc.pages[0];
  EXPECT_EQ(testsupport::TextsOf(p, QStringLiteral("LabNombreST")).size(), 1) << "PR1 only";
  for (const QString& nombre : {QStringLiteral("LabNombreST"), QStringLiteral("EtiquetaDia0")}) {
    const RecordedItem* l = Item(p, nombre);
    ASSERT_TRUE(l) << nombre.toStdString();
    EXPECT_EQ(l->brush.color(), QColor(Qt::white)) << nombre.toStdString();
  }
  const RecordedItem* celda = Item(p, QStringLiteral("Celda0_0_0"));
  ASSERT_TRUE(celda);
  EXPECT_EQ(celda->pen.style(), Qt::DotLine);
  const RecordedItem* texto = Item(p, QStringLiteral("Elemento0_0_0_0_0"));
  ASSERT_TRUE(texto);
  EXPECT_EQ(texto->text, "MAT");
  EXPECT_EQ(texto->color, QColor(Qt::black)) << "no colour in a draft";
  EXPECT_EQ(shell::ConfigProfes.Color, 1) << "the view's colour switch as before";
  vista.reset();
}

// In half-hour mode a whole hour's period lasts the hour, and its column
// ended where the next hour began, over the column of its own second half:
// a pass then ended where such a column no longer fitted, up to an hour's
// width short of the band. The columns now follow one another, each half an
// hour wide, and a pass ends only where the next column does not fit; the
// period labels stand a blank off their frames.
TEST_F(AllTimetablesReportTest, InHalfHourModeEveryPassFillsTheWidth) {
  TinySchool();
  model::MediasHoras = 1;
  printing::TFormHorarios& f = Groups(210);
  const printing::TDisposicionHorarios& d = f.Disposicion;
  for (int dia = 0; dia < model::NumDias; ++dia)
    for (int k = d.Primera; k + d.Paso < d.Fin; k += d.Paso) {
      const int c = d.Columna(dia, k), siguiente = d.Columna(dia, k + d.Paso);
      EXPECT_LE(d.PosicionColumna[0][c] + d.AnchoColumna[0][c], d.PosicionColumna[0][siguiente])
          << "day " << dia << " cell " << k << " lies over the next";
    }
  ASSERT_GE(f.Pasadas.size(), 2U);
  for (size_t n = 0; n + 1 < f.Pasadas.size(); ++n) {
    const printing::TPasada& p = f.Pasadas[n];
    const int siguiente = f.Pasadas[n + 1].OrigenColumna;
    EXPECT_FALSE(d.Cabe(printing::IzquierdaColumna(d, 0, siguiente, p.OrigenX), d.AnchoColumna[0][siguiente] - 1))
        << "pass " << n << " leaves out column " << siguiente << ", which fits";
  }
  const platform::ReportDocument doc = f.QR.run();
  ASSERT_GE(doc.pageCount(), 1);
  const QStringList horas = testsupport::TextsOf(doc.pages[0], "EtiquetaHora");
  ASSERT_FALSE(horas.isEmpty());
  for (const QString& h : horas) EXPECT_TRUE(h.startsWith(QLatin1Char(' '))) << h.toStdString();
  model::MediasHoras = 0;
}

}  // namespace
