// The printout of individual timetables: what each timetable prints, in
// the recording of the laid-out pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/main_form.h"
#include "model/entity_comments.h"
#include "model/manual_edit.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "platform/report.h"
#include "platform/report_export.h"
#include "platform/report_preview.h"
#include "printing/print_fixture.h"
#include "printing/print_selection_form.h"
#include "printing/timetable_print.h"
#include "services/translation.h"
#include "shell/core/settings_file.h"
#include "support/clock_schools.h"
#include "support/entity_tables.h"
#include "support/print_checks.h"
#include "support/showcase_school.h"
#include "views/solution_view.h"
#include "support/screen_captures.h"
#include "support/small_schools.h"

namespace {

using platform::RecordedItem;
using platform::RecordedPage;
using testsupport::TextsOf;

// Lines of the tiny school: MAT, LEN, ING, CIE, EF of 1A, then of 1B.
using testsupport::EF1A;
using testsupport::EF1B;
using testsupport::MAT1A;
using testsupport::MAT1B;

class TimetableReportTest : public testsupport::PrintTest {
 protected:
  void SoloEl(const char* abrev) {
    printing::SeleccionHorario.SoloActual = 1;
    std::strcpy(printing::SeleccionHorario.AbrevActual, abrev);
  }
  // Every abbreviation printed in the header, page after page.
  QStringList Impresos(const platform::ReportDocument& doc) {
    QStringList t;
    for (const RecordedPage& p : doc.pages) t << TextsOf(p, QStringLiteral("ExprAbrev"));
    return t;
  }
};

using testsupport::Item;

// An empty period of the first frame is framed by the clock: only where
// nothing of either frame holds the teacher or room at any minute of it. A
// class of the second frame at 02:30-03:30 takes the first frame's 02:30
// and 03:00 periods, not its 02:00 and 03:00 ones (a room compared them by
// cell and framed an empty cell over the class's second half); with the
// second frame not shown a room frames them all.
TEST_F(TimetableReportTest, EmptyCellsAreFramedWhereNothingOfEitherFrameHoldsTheEntityByTheClock) {
  testsupport::BuildTwoFrameHalfHourSchool();
  const int l = testsupport::AddLine({.asig = "S1", .grupo = "G1", .prof = "P1", .aulas = {"R1"}, .nhoras = "1",
                                     .sesi = "1"});
  ASSERT_TRUE(testsupport::BuildSessionsFromLines());
  Place(l, 0, 4);  // Monday 02:30-03:30 in frame 1
  struct Caso {
    int tipo;
    const char* abrev;
    printing::TMarcosVistos vistos;
    std::vector<int> sinMarco;  // Monday's first-frame periods left unframed
  } const casos[] = {
      {1, "P1", {}, {5, 6}},
      {3, "R1", {}, {5, 6}},
      {3, "R1", {true, false}, {}},
  };
  for (const Caso& c : casos) {
    SoloEl(c.abrev);
    testsupport::FillEntityTables();
    informe.reset();
    tabla = std::make_unique<platform::DbfCursor>(modulo->Database, c.tipo == 1 ? "PROF.DBF" : "AULA.DBF");
    tabla->setIndexName("N");
    tabla->open();
    informe = std::make_unique<printing::TFormHorario>(c.tipo, c.tipo == 1 ? shell::ConfigProfe : shell::ConfigAula,
                                                       *tabla, c.vistos);
    informe->PrepararPagina();
    const platform::ReportDocument doc = Run();
    ASSERT_EQ(doc.pageCount(), 1) << c.abrev;
    std::vector<int> sinMarco;
    for (int k = 0; k < 12; ++k)
      if (!Item(doc.pages[0], QStringLiteral("Celda0_0_%1").arg(k))) sinMarco.push_back(k);
    EXPECT_EQ(sinMarco, c.sinMarco) << c.abrev << " frame 1 shown " << c.vistos.marco1;
  }
}

TEST_F(TimetableReportTest, EachGroupPrintsWithItsOwnFramesHourLabels) {
  TinySchool(true);
  ASSERT_TRUE(model::MarcoEnUso[1]);
  // On different days: at 08:00 and 08:30 of one day they would share the
  // teacher at an overlapping time.
  Place(MAT1A, 1, 0);
  Place(MAT1B, 0, 0);
  shell::ConfigGrupo.UnoPorHoja = 1;
  Printout(2);
  const platform::ReportDocument doc = Run();
  testsupport::GuardarInforme(doc, "dos_marcos");
  ASSERT_EQ(doc.pageCount(), 2);
  EXPECT_EQ(Impresos(doc), (QStringList{"1A", "1B"}));
  const QStringList marco0 = TextsOf(doc.pages[0], QStringLiteral("EtiquetaHora0_"));
  ASSERT_EQ(marco0.size(), 6);
  EXPECT_EQ(marco0.first(), "08:00-09:00");
  EXPECT_TRUE(TextsOf(doc.pages[0], QStringLiteral("EtiquetaHora1_")).isEmpty());
  const QStringList marco1 = TextsOf(doc.pages[1], QStringLiteral("EtiquetaHora1_"));
  ASSERT_EQ(marco1.size(), 6);
  EXPECT_EQ(marco1.first(), "08:30-09:30");
  EXPECT_TRUE(TextsOf(doc.pages[1], QStringLiteral("EtiquetaHora0_")).isEmpty());
  // 1B's Monday 08:30 is a frame-1 cell with a maroon frame, holding MAT.
  const RecordedItem* celda = Item(doc.pages[1], QStringLiteral("Celda1_0_0"));
  ASSERT_TRUE(celda);
  EXPECT_EQ(celda->pen.color(), QColor(128, 0, 0));
  EXPECT_EQ(TextsOf(doc.pages[1], QStringLiteral("Elemento1_0_0_0_0")), QStringList{"MAT"});
  // Its empty periods are framed in its frame only.
  EXPECT_TRUE(Item(doc.pages[1], QStringLiteral("Celda1_0_2")));
  EXPECT_FALSE(Item(doc.pages[1], QStringLiteral("Celda0_0_2")));
}

TEST_F(TimetableReportTest, StarRowsNeverPrintButCountForTheRange) {
  TinySchool();
  Place(MAT1A, 0, 0);
  printing::SeleccionHorario.Desde = 2;
  printing::SeleccionHorario.Hasta = 3;
  printing::FijarAbreviaturas(printing::SeleccionHorario, "PR4");  // the range wins
  Printout(1, true);  // "*" first, then PR1..PR4
  EXPECT_EQ(Impresos(Run()), (QStringList{"PR1", "PR2"}));
  printing::SeleccionHorario.Desde = printing::SeleccionHorario.Hasta = 0;
  EXPECT_EQ(Impresos(Run()), QStringList{"PR4"});
  SoloEl("PR3");
  EXPECT_EQ(Impresos(Run()), QStringList{"PR3"});
  printing::SeleccionHorario = {};
  printing::SeleccionHorario.Ancho = 210;
  printing::SeleccionHorario.Alto = 297;
  EXPECT_EQ(Impresos(Run()), (QStringList{"PR1", "PR2", "PR3", "PR4"}));
}

TEST_F(TimetableReportTest, TheDepartmentPicksTeachersIgnoringCase) {
  TinySchool();
  std::strcpy(model::Profesores[0].DEPART, "Ciencias");
  std::strcpy(model::Profesores[1].DEPART, "Letras");
  std::strcpy(model::Profesores[3].DEPART, "CIENCIAS");
  printing::FijarDepartamento(printing::SeleccionHorario, "ciencias");
  Printout(1);
  const platform::ReportDocument doc = Run();
  EXPECT_EQ(Impresos(doc), (QStringList{"PR1", "PR4"}));
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("LabDepart")).first(), "Departamento: Ciencias");
}

TEST_F(TimetableReportTest, ASessionOfTwoPeriodsIsOneTallCellUnlessEveryPeriodIsWritten) {
  TinySchool();
  Place(EF1B, 1, 0);  // PR3, Tuesday 08:00-10:00
  SoloEl("PR3");
  Printout(1);
  platform::ReportDocument doc = Run();
  testsupport::GuardarInforme(doc, "bloque");
  const RecordedItem* celda = Item(doc.pages[0], QStringLiteral("Celda0_1_0"));
  ASSERT_TRUE(celda);
  EXPECT_EQ(celda->rect.height(), 2 * 52 - 1);
  EXPECT_FALSE(Item(doc.pages[0], QStringLiteral("Celda0_1_2")));
  // Subject and group, once.
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("Elemento0_1_")), (QStringList{"EF", "1B"}));

  shell::ConfigProfe.RepetirEnCadaCelda = 1;
  doc = Run();
  ASSERT_TRUE(Item(doc.pages[0], QStringLiteral("Celda0_1_2")));
  EXPECT_EQ(Item(doc.pages[0], QStringLiteral("Celda0_1_0"))->rect.height(), 52 - 1);
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("Elemento0_1_")), (QStringList{"EF", "1B", "EF", "1B"}));
}

TEST_F(TimetableReportTest, OnePerSheetGivesEveryTimetableItsOwnPageOrColumn) {
  TinySchool();
  Printout(1);
  EXPECT_EQ(Run().pageCount(), 2);  // two timetables a page
  shell::ConfigProfe.UnoPorHoja = 1;
  EXPECT_EQ(Run().pageCount(), 4);
  // Two columns of a landscape A4: 5 mm between them, one timetable each.
  printing::SeleccionHorario.Columnas = 2;
  printing::SeleccionHorario.Ancho = 297;
  printing::SeleccionHorario.Alto = 210;
  shell::ConfigProfe.HoraHasta = 3;
  Printout(1);
  EXPECT_DOUBLE_EQ(informe->QR.page().columnSpacingMm, 5);
  const platform::ReportDocument doc = Run();
  ASSERT_EQ(doc.pageCount(), 2);
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("ExprAbrev")), (QStringList{"PR1", "PR2"}));
}

TEST_F(TimetableReportTest, CommentAndSubjectListFollowTheGrid) {
  TinySchool();
  Place(MAT1A, 0, 0);
  std::strcpy(model::ComentarioEntidad, "Guardia los martes");
  model::GuardarComentario(model::Profesores, 0);
  SoloEl("PR1");
  Printout(1);
  platform::ReportDocument doc = Run();
  EXPECT_TRUE(TextsOf(doc.pages[0], QStringLiteral("MemoComent")).isEmpty());
  EXPECT_TRUE(TextsOf(doc.pages[0], QStringLiteral("EtiquetaLista")).isEmpty());

  shell::ConfigProfe.Comentarios = 1;
  shell::ConfigProfe.ListaAsignaturas = 1;
  Printout(1);
  doc = Run();
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("MemoComent")), QStringList{"Guardia los martes"});
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("EtiquetaLista0")), (QStringList{"MAT", "MAT"}));
  QStringList grupos = TextsOf(doc.pages[0], QStringLiteral("EtiquetaLista1"));
  grupos.sort();
  EXPECT_EQ(grupos, (QStringList{"1A", "1B"}));
  // Below the grid, in this order.
  const RecordedItem* memo = Item(doc.pages[0], QStringLiteral("MemoComent"));
  const RecordedItem* lista = Item(doc.pages[0], QStringLiteral("EtiquetaLista0"));
  const RecordedItem* celda = Item(doc.pages[0], QStringLiteral("Celda0_0_0"));
  ASSERT_TRUE(memo && lista && celda);
  EXPECT_GT(memo->rect.top(), celda->rect.bottom());
  EXPECT_GT(lista->rect.top(), memo->rect.bottom());
}

// A subject list too long for the page goes on at the top of the next one
// under the timetable's title and abbreviation; a list that fits has no
// such heading.
TEST_F(TimetableReportTest, ASubjectListThatGoesOnToANewPageSaysWhoseItIs) {
  TinySchool();
  shell::ConfigGrupo.ListaAsignaturas = 1;
  SoloEl("1A");
  Printout(2);
  platform::ReportDocument doc = Run();
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("EtiquetaLista0")).size(), 5);
  EXPECT_TRUE(TextsOf(doc.pages[0], QStringLiteral("LabContinuacion")).isEmpty());

  // A page that holds the grid and two lines of the list.
  const RecordedItem* primera = Item(doc.pages[0], QStringLiteral("EtiquetaLista0"));
  ASSERT_TRUE(primera);
  printing::SeleccionHorario.Alto = static_cast<float>(
      (primera->rect.top() + 2.5 * primera->rect.height()) * 25.4 / 96 + printing::SeleccionHorario.MargenInferior);
  Printout(2);
  doc = Run();
  ASSERT_GE(doc.pageCount(), 2);
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("EtiquetaLista0")).size(), 2);
  EXPECT_TRUE(TextsOf(doc.pages[0], QStringLiteral("LabContinuacion")).isEmpty());
  int lineas = 2;
  for (int p = 1; p < doc.pageCount(); ++p) {
    lineas += TextsOf(doc.pages[p], QStringLiteral("EtiquetaLista0")).size();
    EXPECT_EQ(TextsOf(doc.pages[p], QStringLiteral("LabContinuacion")), QStringList{"HORARIO - GRUPO: 1A"}) << p;
    const RecordedItem* titulo = Item(doc.pages[p], QStringLiteral("LabContinuacion"));
    const RecordedItem* linea = Item(doc.pages[p], QStringLiteral("EtiquetaLista0"));
    ASSERT_TRUE(titulo && linea) << p;
    EXPECT_LT(titulo->rect.bottom(), linea->rect.top() + 1) << p;
  }
  EXPECT_EQ(lineas, 5);
}

// The default cell prints a six-letter group whole: "1BACHC" and "1BACHE"
// never print alike.
TEST_F(TimetableReportTest, TheDefaultCellPrintsAGroupsWholeAbbreviation) {
  TinySchool();
  std::strcpy(model::Grupos[0].ABREV, "1BACHC");
  std::strcpy(model::LineasAsig[MAT1A].GRUP, "1BACHC");
  Place(MAT1A, 0, 0);
  shell::ConfigVistaPorDefecto(shell::ConfigProfe, 1);
  shell::ModeloCeldaPorDefecto(shell::ConfigProfe, false);
  SoloEl("PR1");
  Printout(1);
  const platform::ReportDocument doc = Run();
  ASSERT_GE(doc.pageCount(), 1);
  const RecordedItem* grupo = nullptr;
  for (const RecordedItem& i : doc.pages[0].items)
    if (i.kind == RecordedItem::Kind::Text && i.text == QLatin1String("1BACHC")) grupo = &i;
  ASSERT_TRUE(grupo) << TextsOf(doc.pages[0], QStringLiteral("Elemento")).join('|').toStdString();
  EXPECT_GE(grupo->rect.width(), platform::Report::textWidth(grupo->font, grupo->text));
}

// A week wider than A4 portrait (rooms in the large cell model): every day
// prints, the page drawn smaller; none is cut at the column's edge.
TEST_F(TimetableReportTest, AWeekWiderThanThePagePrintsEveryDay) {
  TinySchool();
  Place(MAT1A, 4, 0);  // Friday, room A1
  shell::ConfigVistaPorDefecto(shell::ConfigAula, 1);
  shell::ModeloCeldaPorDefecto(shell::ConfigAula, true);
  SoloEl("A1");
  Printout(3);
  const platform::ReportDocument doc = Run();
  ASSERT_EQ(doc.pageCount(), 1);
  const platform::RecordedPage& p = doc.pages[0];
  EXPECT_LT(p.scale, 1.0);
  for (int d = 0; d < model::NumDias; ++d) {
    const RecordedItem* dia = Item(p, QStringLiteral("EtiquetaDia%1").arg(d));
    ASSERT_TRUE(dia) << d;
    EXPECT_EQ(dia->text.trimmed(), platform::fromCp1252Buffer(shell::NombresDias[d])) << d;
    EXPECT_LE(p.scale * dia->rect.right(), doc.pageSize.width() - platform::mmToPixels(10) + 0.5) << d;
  }
  EXPECT_TRUE(TextsOf(p, QStringLiteral("Elemento0_4_0_0_")).contains(QStringLiteral("MAT")));
}

// An element laid out at the right end of the cell prints cut at the cell,
// 4 pixels inside its frame as the screen shows it; one laid out past that
// does not print. Nothing reaches into the next day's cell.
TEST_F(TimetableReportTest, ElementsAtTheCellsRightEdgeStayInsideTheCell) {
  TinySchool();
  Place(MAT1A, 0, 0);  // PR1, Monday and Tuesday at 08:00
  Place(MAT1B, 1, 0);
  shell::TConfigVista& c = shell::ConfigProfe;
  shell::ConfigVistaPorDefecto(c, 1);
  shell::ModeloCeldaPorDefecto(c, true);
  std::strcpy(c.CodigosElementoCelda[3], "Au4");
  c.RectElementoCelda[3] = {c.AnchoCelda - 24, 4, c.AnchoCelda - 24 + 96, 20};
  std::strcpy(c.CodigosElementoCelda[4], "Pr4");
  c.RectElementoCelda[4] = {c.AnchoCelda, 4, c.AnchoCelda + 96, 20};
  SoloEl("PR1");
  Printout(1);
  const platform::ReportDocument doc = Run();
  ASSERT_EQ(doc.pageCount(), 1);
  const RecordedPage& p = doc.pages[0];
  for (int d = 0; d < 2; ++d) {
    SCOPED_TRACE(d);
    const RecordedItem* celda = Item(p, QStringLiteral("Celda0_%1_0").arg(d));
    const RecordedItem* aula = Item(p, QStringLiteral("Elemento0_%1_0_0_3").arg(d));
    ASSERT_TRUE(celda && aula);
    EXPECT_EQ(aula->text, d == 0 ? "A1" : "A2");
    EXPECT_NEAR(aula->rect.right(), celda->rect.right() - 4, 0.5);
    EXPECT_FALSE(Item(p, QStringLiteral("Elemento0_%1_0_0_4").arg(d)));
  }
}

// A grid taller than the page (as in landscape) is drawn smaller so that
// every row prints on the sheet; each timetable keeps a page of its own,
// with no blank page after it.
TEST_F(TimetableReportTest, AGridTallerThanThePagePrintsEveryRow) {
  TinySchool();
  Place(MAT1A, 0, 10);  // PR1, Monday's last hour
  printing::SeleccionHorario.Ancho = 297;
  printing::SeleccionHorario.Alto = 110;
  Printout(1);
  const platform::ReportDocument doc = Run();
  testsupport::GuardarInforme(doc, "apaisado");
  ASSERT_EQ(doc.pageCount(), 4);
  const double fondo = doc.pageSize.height() - platform::mmToPixels(10);
  for (int i = 0; i < doc.pageCount(); ++i) {
    SCOPED_TRACE(i);
    const RecordedPage& p = doc.pages[i];
    EXPECT_EQ(TextsOf(p, QStringLiteral("EtiquetaHora0_")).size(), 6);
    for (const RecordedItem& item : p.items) EXPECT_LE(p.scale * item.rect.bottom(), fondo + 0.5) << item.element.toStdString();
  }
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("Elemento0_0_10_")), (QStringList{"MAT", "1A"}));
}

// With rows sized by content the page is fitted to the tallest timetable
// of the kind, which may be taller than the laid-out grid: here periods of
// half an hour and a two-line free text in every row of PR1's Tuesday.
TEST_F(TimetableReportTest, RowsSizedByContentFitThePageToTheTallestTimetable) {
  TinySchool();
  testsupport::SetPeriods(0, {480, 510, 540, 570, 600, 630}, {30, 30, 30, 30, 30, 30});
  for (int k = 0; k < 12; k += 2) {
    model::TTextoLibre& x = model::TextosLibres[model::ReservarTextoLibre()];
    x.Celda = static_cast<int16_t>(model::CeldaDeDiaFranja(1, k));
    x.Profesor = model::Profesores[0].Id;
    x.Grupo = x.Aula = model::SinValor;
    std::strcpy(x.TEXTO[0], "Guardia");
    std::strcpy(x.TEXTO[1], "patio");
  }
  shell::ConfigProfe.AjustarAlturas = 1;
  printing::SeleccionHorario.Ancho = 297;
  printing::SeleccionHorario.Alto = 110;
  Printout(1);
  const platform::ReportDocument doc = Run();
  ASSERT_EQ(doc.pageCount(), 4);
  const double fondo = doc.pageSize.height() - platform::mmToPixels(10);
  const RecordedPage& p = doc.pages[0];
  EXPECT_LT(p.scale, 1.0);
  for (const RecordedItem& item : p.items) EXPECT_LE(p.scale * item.rect.bottom(), fondo + 0.5) << item.element.toStdString();
  EXPECT_EQ(TextsOf(p, QStringLiteral("Texto0_1_10_")), (QStringList{"Guardia", "patio"}));
}

TEST_F(TimetableReportTest, RowsFitTheirContentWhenAsked) {
  TinySchool();
  Place(MAT1A, 0, 0);
  const int t = model::ReservarTextoLibre();
  model::TTextoLibre& x = model::TextosLibres[t];
  x.Celda = static_cast<int16_t>(model::CeldaDeDiaFranja(2, 4));
  x.Profesor = model::Profesores[0].Id;
  x.Grupo = x.Aula = model::SinValor;
  std::strcpy(x.TEXTO[0], "Reunion");
  std::strcpy(x.TEXTO[1], "de ciclo");
  std::strcpy(x.TEXTO[2], "sala 2");
  shell::ConfigProfe.AjustarAlturas = 1;
  SoloEl("PR1");
  Printout(1);
  const platform::ReportDocument doc = Run();
  testsupport::GuardarInforme(doc, "ajustar");
  const printing::TRejillaImpresa& r = informe->Rejilla;
  EXPECT_EQ(r.AltoFranja[0][0], 24 + 4);      // one session
  EXPECT_EQ(r.AltoFranja[0][2], 24 + 4);      // nothing: one line
  EXPECT_EQ(r.AltoFranja[0][4], 2 * 24 + 4);  // three lines of text, two at most
  EXPECT_EQ(r.TopeFranja[0][4], 2 * 28);
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("Texto0_2_4_")), (QStringList{"Reunion", "de ciclo"}));
  EXPECT_EQ(Item(doc.pages[0], QStringLiteral("Celda0_2_4"))->rect.height(), 2 * 24 + 4 - 1);
}

TEST_F(TimetableReportTest, TheHeaderShowsTheRecordWhereTheUserPlacedIt) {
  TinySchool();
  std::strcpy(model::Profesores[0].NOMBRE, "Ana P\xE9rez");
  std::strcpy(model::TutorGrupo(model::Grupos[0]), "PR1");
  SoloEl("1A");
  Printout(2);
  const platform::ReportDocument doc = Run();
  const RecordedPage& p = doc.pages[0];
  EXPECT_EQ(TextsOf(p, QStringLiteral("LabTutor")), QStringList{QString::fromUtf8("Tutor: Ana Pérez")});
  EXPECT_EQ(TextsOf(p, QStringLiteral("LabTitulo")), QStringList{"HORARIO - GRUPO"});
  EXPECT_EQ(TextsOf(p, QStringLiteral("ExprTNCG")), QStringList{" - ESO - 1 - A"});
  EXPECT_EQ(TextsOf(p, QStringLiteral("QRSysData2")), QStringList{QString::fromUtf8("Nº 1")});
  // "Tit" of the default group header: at 0, 20, moved 80 right of the logo.
  const RecordedItem* titulo = Item(p, QStringLiteral("LabTitulo"));
  const double margen = platform::mmToPixels(10);
  EXPECT_NEAR(titulo->rect.left() - margen, 80, 0.5);
  EXPECT_NEAR(titulo->rect.top() - margen, 20, 0.5);
  // The group header has no "Nom" element: no name is printed.
  EXPECT_FALSE(Item(p, QStringLiteral("ExprNombre")));
}

// A second "Título" dropped in the header designer prints at its own place
// and leaves the first one where it was; the "Tutor" element of a teacher's
// header prints what it holds there: nothing (the tutor line is a group's).
TEST_F(TimetableReportTest, EveryHeaderElementPrintsWhereItWasPlaced) {
  TinySchool();
  {
    printing::TFormSelecImprimir d(nullptr, &shell::ConfigProfe);
    d.show();
    for (const auto& [boton, donde] : {std::pair{"BTitulo", QPoint(300, 50)}, std::pair{"BTutor", QPoint(400, 60)}}) {
      d.findChild<QPushButton*>(QString::fromLatin1(boton))->click();
      const QPoint g = d.PanelCelda->mapToGlobal(donde);
      QMouseEvent pulsar(QEvent::MouseButtonPress, QPointF(donde), QPointF(g), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
      QApplication::sendEvent(d.PanelCelda, &pulsar);
    }
    d.BOK->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
  }
  SoloEl("PR1");
  Printout(1);
  const platform::ReportDocument doc = Run();
  ASSERT_EQ(doc.pageCount(), 1);
  const RecordedPage& p = doc.pages[0];
  const double margen = platform::mmToPixels(10);
  QList<QPointF> titulos;
  for (const RecordedItem& i : p.items)
    if (i.element.startsWith(QLatin1String("LabTitulo"))) {
      EXPECT_EQ(i.text, "HORARIO - PROFESOR");
      titulos << i.rect.topLeft() - QPointF(margen + 80, margen);
    }
  EXPECT_EQ(titulos, (QList<QPointF>{{0, 20}, {300, 50}}));
  for (const RecordedItem& i : p.items) EXPECT_NE(i.text.toLower(), "tutor") << i.element.toStdString();
  EXPECT_TRUE(TextsOf(p, QStringLiteral("LabTutor")).isEmpty());
}

// Elements of a kind another printout fills (a stored header may hold
// any) print nothing: a group has no department or name line, a teacher
// no group data, a room neither.
TEST_F(TimetableReportTest, HeaderElementsOfAnotherKindPrintNothing) {
  TinySchool();
  struct Caso {
    int tipo;
    shell::TConfigVista* config;
    const char* abrev;
    std::vector<std::pair<const char*, const char*>> ausentes;  // code, element
  };
  const Caso casos[] = {
      {1, &shell::ConfigProfe, "PR1", {{"TNCG", "ExprTNCG"}, {"Tut", "LabTutor"}}},
      {2, &shell::ConfigGrupo, "1A", {{"Nom", "ExprNombre"}, {"Dep", "LabDepart"}}},
      {3, &shell::ConfigAula, "A1", {{"TNCG", "ExprTNCG"}, {"Dep", "LabDepart"}, {"Tut", "LabTutor"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.abrev);
    int slot = 4;
    for (const auto& [codigo, elemento] : c.ausentes) {
      std::strcpy(c.config->CodigosElementoCabecera[slot], codigo);
      c.config->RectElementoCabecera[slot] = {300, 10 * slot, 500, 10 * slot + 18};
      ++slot;
    }
    SoloEl(c.abrev);
    Printout(c.tipo);
    const platform::ReportDocument doc = Run();
    ASSERT_EQ(doc.pageCount(), 1);
    for (const auto& [codigo, elemento] : c.ausentes)
      EXPECT_TRUE(TextsOf(doc.pages[0], QString::fromLatin1(elemento)).isEmpty()) << codigo;
    EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("LabTitulo")).size(), 1);
  }
}

// The print command on a solution view's teacher page, through the print
// selection dialog and the preview, with the colour switched off there.
TEST_F(TimetableReportTest, TheColourChosenInTheDialogHoldsForThisPrintoutOnly) {
  TinySchool();
  Place(MAT1A, 0, 0);
  auto vista = VistaEnPagina(&views::TMarcoSoluc::TabProfe);
  ASSERT_EQ(shell::ConfigProfe.Color, 1);

  platform::ReportDocument doc;
  bool cancelar = false;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (auto* s = qobject_cast<printing::TFormSelecImprimir*>(&d)) {
      if (cancelar) return static_cast<int>(QDialog::Rejected);
      s->CBColor->setChecked(false);
      s->EdAbrevHorarios->setText(QStringLiteral("PR1"));
      s->BOK->click();
      return s->result();
    }
    if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) doc = p->report().document();
    return static_cast<int>(QDialog::Accepted);
  });
  printing::ImprimirVistaActual();
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("ExprAbrev")), QStringList{"PR1"});
  const RecordedItem* fondo = Item(doc.pages[0], QStringLiteral("Fondo0_0_0_0"));
  ASSERT_TRUE(fondo);
  EXPECT_EQ(fondo->brush.color(), QColor(Qt::white));
  const RecordedItem* texto = Item(doc.pages[0], QStringLiteral("Elemento0_0_0_0_0"));
  ASSERT_TRUE(texto);
  EXPECT_EQ(texto->text, "MAT");
  EXPECT_EQ(texto->color, QColor(Qt::black));
  EXPECT_EQ(shell::ConfigProfe.Color, 1);

  // Cancel: no report.
  doc = {};
  cancelar = true;
  printing::ImprimirVistaActual();
  EXPECT_EQ(doc.pageCount(), 0);
  vista.reset();
}

TEST_F(TimetableReportTest, ShowcaseTeachersExportToPdf) {
  shell::FijarConfiguracionPorDefecto(false);
  ASSERT_EQ(testsupport::GenerateShowcaseSchool(), 0);
  Printout(1);
  const platform::ReportDocument doc = Run();
  testsupport::GuardarInforme(doc, "profes");
  EXPECT_EQ(doc.pageCount(), 10);  // ten teachers, one a page: the default cell's two lines stack two elements
  const std::string pdf = dir.file("horarios.pdf");
  QString error;
  ASSERT_TRUE(platform::exportReport(doc, platform::ExportFormat::Pdf, QString::fromStdString(pdf), &error))
      << error.toStdString();
  EXPECT_EQ(dir.read("horarios.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
