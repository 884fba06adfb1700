// The list reports of the solution view's report tabs, through the print
// command: the page set-up before every list report, the session lists in
// the order their grid shows, and the teacher information and free-hour
// grids with their run-time columns.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cstdlib>
#include <map>
#include <memory>

#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "platform/radio_group.h"
#include "platform/report_export.h"
#include "platform/report_export_parts.h"
#include "platform/report_formats.h"
#include "platform/report_preview.h"
#include "printing/page_setup_form.h"
#include "printing/print_fixture.h"
#include "printing/session_list_report.h"
#include "printing/timetable_print.h"
#include "services/translation.h"
#include "support/screen_captures.h"
#include "support/small_schools.h"
#include "views/core/solution_reports.h"
#include "views/solution_view.h"

namespace {

using platform::RecordedPage;
using testsupport::TextsOf;

using testsupport::LEN1A;
using testsupport::MAT1A;
using testsupport::MAT1B;

class ListReportsTest : public testsupport::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    TinySchool();
    vista = std::make_unique<views::TMarcoSoluc>();
    vista->resize(900, 600);
    vista->show();
    vista->FormActivate();
  }
  void TearDown() override {
    vista.reset();
    PrintTest::TearDown();
  }

  // Shows a page of the view (a page of "Otros informes" too), which
  // refills its table.
  void Mostrar(QWidget* pagina, QWidget* otros = nullptr) {
    vista->PageControl->setCurrentWidget(pagina);
    if (otros) vista->PageControlOtros->setCurrentWidget(otros);
  }

  // The print command, answering the page set-up with OK (or Cancel) after
  // the choice given; the previewed document, empty when none.
  platform::ReportDocument Imprimir(bool aceptar = true, int papel = 0, int orienta = 0) {
    platform::ReportDocument doc;
    aperturas.clear();
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (auto* c = qobject_cast<printing::TFormConfImp*>(&d)) {
        aperturas.push_back({c->RGPapel->itemIndex(), c->RGOrienta->itemIndex()});
        c->RGPapel->item(papel)->click();
        c->RGOrienta->item(orienta)->click();
        (aceptar ? c->BOK : c->BitBtn1)->click();
        return c->result();
      }
      if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) doc = p->report().document();
      return static_cast<int>(QDialog::Accepted);
    });
    printing::ImprimirVistaActual();
    return doc;
  }

  // A data column down every page.
  static QStringList Columna(const platform::ReportDocument& doc, const QString& campo) {
    QStringList t;
    for (const RecordedPage& p : doc.pages)
      for (const auto& i : p.items)
        if (i.kind == platform::RecordedItem::Kind::Text && i.element == campo) t << i.text;
    return t;
  }

  std::unique_ptr<views::TMarcoSoluc> vista;
  std::vector<std::pair<int, int>> aperturas;  // paper and orientation as each dialog opened
};

TEST_F(ListReportsTest, PageSetUpOpensOnA4PortraitAndCancelGivesNoPreview) {
  Mostrar(vista->TabSinColocar);
  // A3 landscape confirmed: the page takes it.
  platform::ReportDocument doc = Imprimir(true, 1, 1);
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_GT(doc.pageSize.width(), doc.pageSize.height());
  EXPECT_NEAR(doc.pageSize.width(), platform::mmToPixels(420), 1);
  // The next report opens on A4 portrait again; Cancel previews nothing.
  doc = Imprimir(false, 1, 1);
  EXPECT_EQ(doc.pageCount(), 0);
  ASSERT_EQ(aperturas.size(), 1u);
  EXPECT_EQ(aperturas[0], std::make_pair(0, 0));

  // Cancel still applies the choice made before it to the report's page.
  platform::Report qr;
  platform::ScopedModalDriver driver([](QDialog& d) {
    auto& c = static_cast<printing::TFormConfImp&>(d);
    c.RGPapel->item(1)->click();
    c.RGOrienta->item(1)->click();
    c.BitBtn1->click();
    return c.result();
  });
  EXPECT_EQ(printing::ConfigurarPaginaListado(qr), 0);
  EXPECT_EQ(qr.page().paper, platform::PaperSize::A3);
  EXPECT_EQ(qr.page().orientation, platform::PageOrientation::Landscape);
  EXPECT_EQ(printing::FormConfImp, nullptr);
}

TEST_F(ListReportsTest, SessionListPrintsTheRowsInTheGridsOrder) {
  Place(MAT1A, 0, 0);
  Place(LEN1A, 1, 0);
  Place(MAT1B, 2, 0);
  Mostrar(vista->TabColocadas);
  platform::DbfCursor& t = modulo->TablaColocadas;
  // A title click orders the table by group, descending the NUM order.
  ASSERT_TRUE(printing::OrdenarInforme(t, printing::InformeColocadas, "GRUP"));
  QStringList grupos;
  for (t.first(); !t.eof(); t.next()) grupos << QString::fromStdString(t.text("GRUP"));
  t.first();

  const platform::ReportDocument doc = Imprimir();
  testsupport::GuardarInforme(doc, "colocadas");
  ASSERT_EQ(doc.pageCount(), 1);
  const RecordedPage& p = doc.pages[0];
  EXPECT_EQ(Columna(doc, QStringLiteral("GRUP")), grupos);
  EXPECT_EQ(grupos.size(), 3);
  EXPECT_EQ(TextsOf(p, QStringLiteral("LabelTitulo")), QStringList{"Sesiones colocadas"});
  EXPECT_EQ(TextsOf(p, QStringLiteral("QRLabel7")), QStringList{"Tesaluma"});
  const QStringList encabezados{"Nº",     "Asig.",        "Prof.",    "Prof. Reasig", "Grup.",    "Grup. Reasig",
                                "Aula",   "Aula Reasig",  "Sesiones", "Tipo",         "Conexión", "ConFlex",
                                "Nivel",  "Dia (Hora)"};
  QStringList impresos;
  for (const char* n : {"QRLabel1", "QRLabel2", "QRLabel3", "QRLabel4", "QRLabel5", "QRLabel6", "QRLabel8",
                        "QRLabel9", "QRLabel10", "QRLabel11", "QRLabel12", "QRLabel13", "QRLabel14", "QRLabel15"})
    for (const auto& i : p.items)
      if (i.element == QLatin1String(n)) impresos << i.text;
  EXPECT_EQ(impresos, encabezados);
  EXPECT_TRUE(TextsOf(p, QStringLiteral("ASIGL")).isEmpty());
  // The grid follows the table again once the form is gone.
  EXPECT_EQ(printing::TablaListadoSesiones, nullptr);
}

// Whole hours read as whole numbers; a half hour takes the program's
// decimal separator.
TEST_F(ListReportsTest, SessionListsWriteTheirHoursWithTheProgramsDecimalSeparator) {
  Place(MAT1A, 0, 0);
  Place(LEN1A, 1, 3);  // from the second half of Tuesday's second hour
  const platform::ReportFormats antes = platform::reportFormats();
  for (const QChar separador : {QLatin1Char(','), QLatin1Char('.')}) {
    platform::ReportFormats f = antes;
    f.decimalSeparator = separador;
    platform::setReportFormats(f);
    Mostrar(vista->TabSinColocar);
    Mostrar(vista->TabColocadas);
    const platform::ReportDocument doc = Imprimir();
    QStringList dias = Columna(doc, QStringLiteral("DIAHORA")), sesiones = Columna(doc, QStringLiteral("SESION"));
    dias.sort();
    EXPECT_EQ(dias, (QStringList{"LUNES (1)", "MARTES (2" + QString(separador) + "5)"}));
    EXPECT_EQ(sesiones, (QStringList{"1", "1"}));
  }
  platform::setReportFormats(antes);
}

TEST_F(ListReportsTest, EachSessionListPrintsUnderItsTitle) {
  Place(MAT1A, 0, 0);
  struct Caso {
    QWidget* pagina;
    bool otros;
    const char* titulo;
    int filas;
  } const casos[] = {
      {vista->TabSinColocar, false, "Sesiones sin colocar", -1},
      {vista->TabColocadas, false, "Sesiones colocadas", 1},
      {vista->TabFijas, true, "Sesiones fijadas", 0},
      {vista->TabMarcadas, true, "Sesiones marcadas", 0},
  };
  for (const Caso& c : casos) {
    if (c.otros)
      Mostrar(vista->TabOtros, c.pagina);
    else
      Mostrar(c.pagina);
    const platform::ReportDocument doc = Imprimir();
    ASSERT_GE(doc.pageCount(), 1) << c.titulo;
    EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("LabelTitulo")), QStringList{c.titulo});
    const int filas = Columna(doc, QStringLiteral("NUM")).size();
    // An empty list still prints its page header.
    if (c.filas >= 0) EXPECT_EQ(filas, c.filas) << c.titulo;
    else EXPECT_EQ(filas, printing::TablaInforme(*modulo, printing::InformeSinColocar)->recordCount()) << c.titulo;
  }
}

TEST_F(ListReportsTest, AvailabilityHasThreeColumnsAndOnePerHourOfTheWeek) {
  ASSERT_EQ(model::NumDias, 5);
  ASSERT_EQ(model::NumHoras, 6);
  Place(MAT1A, 0, 0);
  Mostrar(vista->TabOtros, vista->TabProfDisp);
  platform::DbfCursor& t = modulo->TablaProfDisp;
  t.first();
  t.next();
  const int fila = t.asInt("NUM");

  int columnas = 0;
  platform::ReportDocument doc;
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (auto* c = qobject_cast<printing::TFormConfImp*>(&d)) {
        c->BOK->click();
        return c->result();
      }
      return static_cast<int>(QDialog::Accepted);
    });
    printing::TFormListasE informe;
    ASSERT_EQ(informe.Tag, 1);
    columnas = informe.NumColumnas;
    doc = informe.QR.run();
  }
  testsupport::GuardarInforme(doc, "profdisp");
  EXPECT_EQ(columnas, 3 + 30);
  ASSERT_GE(doc.pageCount(), 1);
  const RecordedPage& p = doc.pages[0];
  EXPECT_EQ(TextsOf(p, QStringLiteral("LabelTitulo")), QStringList{"Disponibilidad de horas de profesores"});
  // Each day's name stands above its hour 1, a line of its own; every hour
  // is headed by its number; nothing beyond hour 6 or Friday.
  EXPECT_EQ(TextsOf(p, QStringLiteral("EncabezadoL1")), QStringList{"1"});
  EXPECT_EQ(TextsOf(p, QStringLiteral("EncabezadoDiaL")),
            QStringList{platform::fromCp1252Buffer(shell::NombresDias[0])});
  const platform::RecordedItem *lunes = nullptr, *uno = nullptr;
  for (const platform::RecordedItem& i : p.items) {
    if (i.element == QLatin1String("EncabezadoDiaL")) lunes = &i;
    if (i.element == QLatin1String("EncabezadoL1")) uno = &i;
  }
  ASSERT_TRUE(lunes && uno);
  EXPECT_EQ(lunes->rect.left(), uno->rect.left());
  EXPECT_LE(lunes->rect.bottom(), uno->rect.top() + 0.5);
  // Both readable: the hour as large as the free hours under it, the day's
  // name in the report's font, within its six hours' columns.
  EXPECT_GE(uno->font.pointSizeF(), 6);
  EXPECT_GE(lunes->font.pointSizeF(), 7);
  EXPECT_LE(platform::Report::textWidth(lunes->font, lunes->text), 6 * 8);
  EXPECT_EQ(TextsOf(p, QStringLiteral("EncabezadoV6")), QStringList{"6"});
  EXPECT_TRUE(TextsOf(p, QStringLiteral("EncabezadoL7")).isEmpty());
  EXPECT_TRUE(TextsOf(p, QStringLiteral("EncabezadoS1")).isEmpty());
  EXPECT_EQ(TextsOf(p, QStringLiteral("EncabezadoNOMPROF")), QStringList{"Nombre"});
  EXPECT_EQ(Columna(doc, QStringLiteral("CampoPROF")).size(), t.recordCount());
  // The grid is back on its row.
  EXPECT_EQ(t.asInt("NUM"), fila);
}

// The tabular exports (spreadsheet, CSV, DIF, SYLK) put every free hour in
// the column of its day and hour, whatever the other rows hold.
TEST_F(ListReportsTest, AvailabilityExportsKeepEachHourInTheColumnOfItsHeading) {
  Place(MAT1A, 0, 0);
  Place(LEN1A, 1, 2);
  for (QWidget* pagina : {vista->TabProfDisp, vista->TabAulasDisp}) {
    Mostrar(vista->TabOtros, pagina);
    const platform::ReportDocument doc = Imprimir(true, 0, 1);
    ASSERT_GE(doc.pageCount(), 1);
    const platform::report_export::TextGrid grid = platform::report_export::textGrid(doc);
    std::map<QString, int> columnaEncabezado;
    for (const auto& row : grid.rows)
      for (const auto& cell : row.cells)
        if (cell.item->element.startsWith(QLatin1String("Encabezado")))
          columnaEncabezado[cell.item->element.mid(10)] = cell.column;
    int libres = 0;
    for (const auto& row : grid.rows)
      for (const auto& cell : row.cells) {
        const QString campo = cell.item->element.mid(5);
        if (!cell.item->element.startsWith(QLatin1String("Campo")) || campo.size() > 3) continue;
        ASSERT_TRUE(columnaEncabezado.count(campo)) << campo.toStdString();
        EXPECT_EQ(cell.column, columnaEncabezado[campo]) << campo.toStdString() << " on row " << cell.item->rect.top();
        ++libres;
      }
    EXPECT_GT(libres, 30);
  }
}

TEST_F(ListReportsTest, TeacherInformationTakesTheFieldLabelsAsHeadings) {
  Place(MAT1A, 0, 0);
  Mostrar(vista->TabOtros, vista->TabInfHorProf);
  const platform::ReportDocument doc = Imprimir(true, 0, 1);
  testsupport::GuardarInforme(doc, "infoprof");
  ASSERT_GE(doc.pageCount(), 1);
  const RecordedPage& p = doc.pages[0];
  EXPECT_EQ(TextsOf(p, QStringLiteral("LabelTitulo")), QStringList{"Informe de horarios de profesores"});
  for (const char* campo : {"PUESTAS", "SINPONER", "HUECOS"}) {
    const QStringList t = TextsOf(p, QStringLiteral("Encabezado") + QLatin1String(campo));
    ASSERT_EQ(t.size(), 1) << campo;
    EXPECT_FALSE(t[0].contains(QLatin1Char('~'))) << campo;
  }
  EXPECT_EQ(TextsOf(p, QStringLiteral("EncabezadoPUESTAS")), QStringList{"Puestas"});
  EXPECT_EQ(Columna(doc, QStringLiteral("CampoPROF")).size(),
            printing::TablaInforme(*modulo, printing::InformeInfoProf)->recordCount());
}

}  // namespace
