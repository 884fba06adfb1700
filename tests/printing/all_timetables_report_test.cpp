// The all-timetables report over a small school: the rows repeated on every
// horizontal pass, the page header's columns where the rows' cells are, the
// selection applied to the rows, and the sessions in their cells.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <numeric>
#include <set>

#include "model/tables.h"
#include "model/time_grid.h"
#include "printing/all_timetables_report.h"
#include "printing/print_fixture.h"
#include "shell/core/settings_file.h"

namespace {

using platform::RecordedItem;

class AllTimetablesReportTest : public testsupport::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    printing::SeleccionHorarios = printing::SeleccionHorario;
  }
  // The groups' printout of the tiny school on paper ancho millimetres wide.
  printing::TFormHorarios& Groups(double ancho) {
    printing::SeleccionHorarios.Ancho = static_cast<float>(ancho);
    std::vector<int> filas(static_cast<size_t>(model::NumGrupos));
    std::iota(filas.begin(), filas.end(), 0);
    todos = std::make_unique<printing::TFormHorarios>(2, shell::ConfigGrupos, filas);
    todos->CalcularDisposicion();
    return *todos;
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

}  // namespace
