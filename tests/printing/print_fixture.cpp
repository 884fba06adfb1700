/*
 * Sets up the print tests: SetUp creates the temporary folder, a fresh data module and its working
 * tables, sets ReorganizacionAutomatica to 0, and resets SeleccionHorario to one column of 210 by
 * 297 with margins of 10. A test then builds the tiny school, places sessions with Place, and
 * calls Printout followed by Run to record the report. TearDown releases the report, then the
 * cursor, then the module, because the report is built over the cursor and the cursor over the
 * module's database.
 */
#include "printing/print_fixture.h"

#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "database/core/working_tables.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/folders.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/entity_tables.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/solution_view.h"

namespace testsupport {

// Items of other kinds are skipped, and an empty prefix matches every text item.
QStringList TextsOf(const platform::RecordedPage& page, const QString& elemento) {
  QStringList t;
  for (const platform::RecordedItem& i : page.items)
    if (i.kind == platform::RecordedItem::Kind::Text && i.element.startsWith(elemento)) t << i.text;
  return t;
}

void PrintTest::SetUp() {
  std::filesystem::create_directories(platform::vtempFolder());
  modulo = std::make_unique<database::TModuloDatos>();
  database::CrearTablasTrabajo();
  shell::ReorganizacionAutomatica = 0;
  printing::SeleccionHorario = printing::TSeleccionImpresion{};
  printing::SeleccionHorario.Ancho = 210;
  printing::SeleccionHorario.Alto = 297;
  printing::SeleccionHorario.Columnas = 1;
  printing::SeleccionHorario.MargenIzquierdo = printing::SeleccionHorario.MargenSuperior =
      printing::SeleccionHorario.MargenDerecho = printing::SeleccionHorario.MargenInferior = 10;
}

void PrintTest::TearDown() {
  informe.reset();
  tabla.reset();
  modulo.reset();
}

void PrintTest::TinySchool(bool dosMarcos) {
  BuildTinySchool();
  shell::FijarConfiguracionPorDefecto(false);
  SetTinyTimetableLook(dosMarcos);
  ASSERT_TRUE(BuildSessionsFromLines());
}

void PrintTest::Place(int linea, int dia, int k, int anillo) {
  // at() throws when the line has no ring of that index.
  const int s = RingsOfLine(linea).at(static_cast<size_t>(anillo));
  model::ColocarSesion(s, model::CeldaDeDiaFranja(dia, k));
  // Fails the test when ColocarSesion left the session anywhere but the asked cell.
  ASSERT_EQ(model::Sesiones[s].Celda, model::CeldaDeDiaFranja(dia, k));
}

printing::TFormHorario& PrintTest::Printout(int tipo, bool asteriscos) {
  FillEntityTables(asteriscos);
  // The old report was built over the old cursor, so it goes before the cursor is replaced.
  informe.reset();
  tabla = std::make_unique<platform::DbfCursor>(modulo->Database,
                                                tipo == 1 ? "PROF.DBF" : tipo == 2 ? "GRUP.DBF" : "AULA.DBF");
  tabla->setIndexName("N");
  tabla->open();
  shell::TConfigVista& c = tipo == 1 ? shell::ConfigProfe : tipo == 2 ? shell::ConfigGrupo : shell::ConfigAula;
  informe = std::make_unique<printing::TFormHorario>(tipo, c, *tabla);
  informe->PrepararPagina();
  return *informe;
}

platform::ReportDocument PrintTest::Run() { return informe->QR.run(); }

std::unique_ptr<views::TMarcoSoluc> PrintTest::VistaEnPagina(QWidget* views::TMarcoSoluc::*pagina) {
  FillEntityTables();
  auto vista = std::make_unique<views::TMarcoSoluc>();
  vista->resize(900, 600);
  vista->show();
  // The member pointer picks which of the view's page widgets becomes current before activation.
  vista->PageControl->setCurrentWidget((*vista).*pagina);
  vista->FormActivate();
  return vista;
}

}  // namespace testsupport
