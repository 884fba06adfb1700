// Every mode of the Generar menu started from the main window on the tiny
// school, through the real generation dialog: what each places or moves,
// with the occupancy invariant checked after each; the entry's refusals, the
// incidents list and the preparation of a run that keeps the solution.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <algorithm>
#include <QCheckBox>
#include <cstring>
#include <functional>

#include "app/generation_services.h"
#include "database/core/error_table.h"
#include "generation/core/run_start.h"
#include "generation/dialog_fixture.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/manual_placement.h"
#include "generation/engine/run_loops.h"
#include "generation/generation_entry.h"
#include "generation/generation_wizard.h"
#include "generation/change_viewer.h"
#include "views/core/session_exchange.h"
#include "views/view_services.h"
#include "generation/progress_squares.h"
#include "model/rings.h"
#include "model/session_text.h"
#include "model/solution_canonical.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/report_preview.h"
#include "platform/report.h"
#include "platform/report_recording.h"
#include "printing/incidents_form.h"
#include "printing/page_setup_form.h"
#include "printing/timetable_print.h"
#include "shell/core/settings_file.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "views/core/reassignment.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/generation_run.h"

using namespace model;
using generation::TFormGenerar;
using testsupport::CheckOccupancy;

namespace {

class GenerationEntryTest : public testsupport::GenerationDialogTest {
 protected:
  // A full run from the menu, with every session placed.
  void PonerTodas() {
    alGenerar = [this](TFormGenerar& d) { GenerarHastaElFin(d); };
    Menu("MPonerTodas");
    ASSERT_EQ(generation::ContarNoColocadas(), 0);
    ASSERT_TRUE(CheckOccupancy());
  }
  // The placed sessions with a valid line, from the top of the table.
  std::vector<int> Colocadas() const {
    std::vector<int> s;
    for (int i = UltimaSesion; i >= 0; --i)
      if (Sesiones[i].Linea < MaxLineasAsig && Sesiones[i].Celda >= 0) s.push_back(i);
    return s;
  }
  int Ancla(int s) const { return generation::AnclaDeMiembro(s); }
};

TEST_F(GenerationEntryTest, PonerTodasFromTheMenuPlacesEverySessionAndShowsIt) {
  BuildSchool();
  int filas = -1;
  bool coloreada = false;
  alGenerar = [&](TFormGenerar& d) {
    GenerarHastaElFin(d);
    auto* cuadritos = d.findChild<generation::TCuadritos*>(QStringLiteral("DGCuadritos"));
    filas = cuadritos->Filas();
    for (int c = 0; c < cuadritos->Columnas(); ++c)
      coloreada = coloreada || cuadritos->ColorCelda(0, c) != QColor(generation::TCuadritos::ColorRejilla);
    EXPECT_FALSE(Visible(d, "BGenerar"));  // a finished run offers only Salir
    EXPECT_TRUE(Visible(d, "BSalir"));
  };
  Menu("MPonerTodas");
  EXPECT_EQ(dialogosGenerar, 1);
  EXPECT_GT(UltimaSesion, 10);
  EXPECT_EQ(generation::ContarNoColocadas(), 0);
  EXPECT_TRUE(CheckOccupancy());
  EXPECT_EQ(filas, 2);
  EXPECT_TRUE(coloreada);
  EXPECT_EQ(ui->sounds, (std::vector<std::string>{"eureka.wav", "eureka.wav"}));
  // A solution view opens after the dialog when none was open.
  EXPECT_EQ(form->MarcosSolucEnUso[0], 1);
  EXPECT_EQ(shell::FormGenerar, nullptr);
}

// Lines added while no session is placed: the run that places the
// unplaced rebuilds the sessions without saying that sessions were removed.
TEST_F(GenerationEntryTest, LinesAddedWithNothingPlacedAreNotReportedAsRemoved) {
  BuildSchool();
  ASSERT_EQ(testsupport::BuildSessionsFromLines(), 1);
  HaySolucion = 1;
  testsupport::AddSubjectName("DIB");
  testsupport::AddLine({.asig = "DIB", .grupo = "1A", .prof = "PR4", .aulas = {"A1"}, .nhoras = "2", .sesi = "11"});
  alGenerar = [this](TFormGenerar& d) { GenerarHastaElFin(d); };
  Menu("MPonerNoColocadas");
  EXPECT_EQ(dialogosGenerar, 1);
  EXPECT_EQ(Boxes().find("Se han quitado"), std::string::npos) << Boxes();
  EXPECT_EQ(generation::ContarNoColocadas(), 0);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(GenerationEntryTest, PlacingModesPlaceTheSessionsTakenOut) {
  BuildSchool();
  PonerTodas();
  const std::vector<int> s = Colocadas();

  // Unplaced sessions, wherever they are.
  QuitarSesion(s[0]);
  QuitarSesion(s[s.size() / 2]);
  ASSERT_GT(generation::ContarNoColocadas(), 0);
  Menu("MPonerNoColocadas");
  EXPECT_EQ(generation::ContarNoColocadas(), 0);
  EXPECT_TRUE(CheckOccupancy());

  // The edited session, then the current one of the information panel.
  for (const char* entrada : {"MPonerEditada", "MPonerActual"}) {
    SCOPED_TRACE(entrada);
    const int r = s[3];
    QuitarSesion(r);
    SesionEditada = SesionActual = -1;
    (entrada[6] == 'E' ? SesionEditada : SesionActual) = r;
    Menu(entrada);
    EXPECT_GE(Sesiones[r].Celda, 0);
    EXPECT_EQ(generation::ContarNoColocadas(), 0);
    EXPECT_TRUE(CheckOccupancy());
  }
}

TEST_F(GenerationEntryTest, MovingModesMoveTheirRingsElsewhere) {
  BuildSchool();
  PonerTodas();
  const std::vector<int> s = Colocadas();

  for (const char* entrada : {"MMoverEditada", "MMoverActual"}) {
    SCOPED_TRACE(entrada);
    const int r = s[2];
    const int antes = Ancla(r);
    SesionEditada = SesionActual = -1;
    (entrada[6] == 'E' ? SesionEditada : SesionActual) = r;
    Menu(entrada);
    EXPECT_GE(Sesiones[r].Celda, 0);
    EXPECT_NE(Ancla(r), antes);
    EXPECT_TRUE(CheckOccupancy());
  }

  const int marcada = s[5];
  const int antes = Ancla(marcada);
  Sesiones[marcada].Estado |= SesMarcada;
  Menu("MMoverMarcadas");
  EXPECT_NE(Ancla(marcada), antes);
  EXPECT_EQ(generation::ContarNoColocadas(), 0);
  EXPECT_TRUE(CheckOccupancy());
}

// With advanced generation on, every placed ring that is not fixed breaks
// the conditions: only the two left loose move.
TEST_F(GenerationEntryTest, MoverNoCondicMovesOnlyTheRingsThatBreakTheConditions) {
  BuildSchool();
  PonerTodas();
  const std::vector<int> s = Colocadas();
  std::vector<int> sueltas = {s.front(), s.back()};
  for (int i : s) Sesiones[i].Estado |= SesFija;
  for (int i : sueltas) Sesiones[i].Estado &= static_cast<uint8_t>(~SesFija);
  std::vector<int> anclas;
  for (int i : s) anclas.push_back(Ancla(i));
  alGenerar = [this](TFormGenerar& d) {
    d.findChild<QCheckBox*>(QStringLiteral("CBGenAvanzada"))->setChecked(true);
    GenerarHastaElFin(d);
  };
  Menu("MMoverNoCondic");
  for (size_t k = 0; k < s.size(); ++k) {
    const bool suelta = s[k] == sueltas[0] || s[k] == sueltas[1];
    EXPECT_EQ(Ancla(s[k]) != anclas[k], suelta) << s[k];
  }
  EXPECT_EQ(generation::ContarNoColocadas(), 0);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(GenerationEntryTest, ReorganizarSistemaRebuildsTheSessionsKeepingThePlacements) {
  BuildSchool();
  PonerTodas();
  const int ultima = UltimaSesion;
  std::vector<int> celdas;
  for (int i = 0; i <= UltimaSesion; ++i) celdas.push_back(Sesiones[i].Celda);
  Menu("MReorganizarSistema");
  EXPECT_EQ(dialogosGenerar, 1);  // no dialog
  EXPECT_EQ(UltimaSesion, ultima);
  for (int i = 0; i <= UltimaSesion; ++i) EXPECT_EQ(Sesiones[i].Celda, celdas[i]) << i;
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(GenerationEntryTest, NoSubjectLinesOnlySaysSo) {
  testsupport::ResetModel();
  Menu("MPonerTodas");
  EXPECT_EQ(dialogosGenerar, 0);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].text, "No hay asignaturas para colocar.");
  EXPECT_EQ(ui->boxes[0].icon, platform::MessageIcon::Error);
  EXPECT_EQ(form->MarcosSolucEnUso[0], 0);
}

TEST_F(GenerationEntryTest, TheDataEntryFrameStoresAndValidatesFirst) {
  BuildSchool();
  std::vector<std::string> pasos;
  generation::EnlacesGeneracion.GuardarTablasEnMemoria = [&] { pasos.push_back("guardar"); };
  generation::EnlacesGeneracion.ValidarDatos = [&] {
    pasos.push_back("validar");
    return database::HayErrores = 1;
  };
  generation::EnlacesGeneracion.LlenarTablaAsig = [&] { pasos.push_back("llenar"); };
  Menu("MPonerTodas");
  EXPECT_EQ(pasos, (std::vector<std::string>{"guardar", "validar"}));
  EXPECT_EQ(dialogosGenerar, 0);

  // Clean data: the dialog opens; with errors left no solution view opens.
  pasos.clear();
  generation::EnlacesGeneracion.ValidarDatos = [&] {
    pasos.push_back("validar");
    return 0;
  };
  Menu("MPonerTodas");
  EXPECT_EQ(pasos, (std::vector<std::string>{"guardar", "validar", "llenar"}));
  EXPECT_EQ(dialogosGenerar, 1);
  EXPECT_EQ(form->MarcosSolucEnUso[0], 0);  // HayErrores is still set
  database::HayErrores = 0;
}

TEST_F(GenerationEntryTest, TheIncidentsListOpensOnlyAfterARunThatWroteIncidents) {
  BuildSchool();
  int listas = 0;
  generation::EnlacesGeneracion.MostrarIncidencias = [&] { ++listas; };
  alGenerar = [](TFormGenerar& d) { d.AnadirIncidencia(3, "x"); };
  Menu("MPonerTodas");
  EXPECT_EQ(listas, 1);
  // The rows of the earlier run are gone when the next dialog opens.
  alGenerar = [](TFormGenerar& d) { EXPECT_FALSE(d.HayIncidencia(3)); };
  Menu("MPonerTodas");
  EXPECT_EQ(listas, 1);
}

TEST_F(GenerationEntryTest, TheIncidentsOfARunAreShownAndPrintedByTheIncidentsViewer) {
  BuildSchool();
  printing::InstalarImpresion();
  // The run writes its incidents through the dialog, as the search does
  // when a line finds no teacher (the search's side is tested with the member test).
  alGenerar = [this](TFormGenerar& d) {
    GenerarHastaElFin(d);
    d.AnadirIncidencia(2, "Compruebe si el profesor de la asignatura MUS es correcto.");
    d.AnadirIncidencia(0, "No hay suficientes profesores para la conexi\xF3n 7.");
  };
  QStringList mostradas, impresas;
  alDialogo = [&](QDialog& d) {
    if (auto* v = qobject_cast<printing::TFormIncidencias*>(&d)) {
      platform::DbfCursor t(modulo->Database, "inciden.dbf");
      t.open();
      for (t.first(); !t.eof(); t.next()) mostradas << QString::fromLatin1(t.text("TEXTO"));
      v->BImprimir->click();
      v->BCerrar->click();
      return v->result();
    }
    if (auto* c = qobject_cast<printing::TFormConfImp*>(&d)) {
      c->BOK->click();
      return c->result();
    }
    if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) {
      const platform::ReportDocument doc = p->report().document();
      for (const auto& pagina : doc.pages)
        for (const auto& i : pagina.items)
          if (i.element == QLatin1String("CampoTEXTO")) impresas << i.text;
    }
    return static_cast<int>(QDialog::Accepted);
  };
  Menu("MPonerTodas");
  EXPECT_EQ(mostradas.size(), 2);
  // Printed in the order of their lines, in the program's characters.
  EXPECT_EQ(impresas, (QStringList{QStringLiteral("No hay suficientes profesores para la conexión 7."),
                                   QStringLiteral("Compruebe si el profesor de la asignatura MUS es correcto.")}));
}

TEST_F(GenerationEntryTest, CancelOnTheSaveQuestionKeepsTheSolutionAndTheDialogIdle) {
  BuildSchool();
  PonerTodas();
  ASSERT_EQ(SolucionModificada, 1);
  const std::vector<int> antes = Colocadas();
  alGenerar = [this](TFormGenerar& d) {
    ui->answers.push_back(platform::Answer::Cancel);
    Boton(d, "BGenerar")->click();
    EXPECT_TRUE(Visible(d, "BGenerar"));
    EXPECT_FALSE(Visible(d, "BParar"));
  };
  Menu("MPonerTodas");
  EXPECT_EQ(Colocadas(), antes);
  EXPECT_NE(Boxes().find(platform::utf8ToCp1252("La solución actual ha sido modificada. ¿Salvar?")), std::string::npos)
      << Boxes();
}

// A full run builds the sessions afresh from the data: it offers to save
// first whenever it would throw away something of the solution that a save
// would keep, placed or not (a lesson split by hand, a teacher or a room
// chosen for a lesson not placed yet), and not when the solution holds
// only what the data give it (nothing changed since the save, or a new
// solution over a saved timetable). Cancelar keeps the solution.
TEST_F(GenerationEntryTest, AFullRunOffersToSaveWhateverItWouldThrowAway) {
  // The first unplaced session of a subject, of a lesson of several hours
  // when varias.
  auto sinColocar = [](const char* asig, bool varias) {
    for (int s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (LineaDeSesionValida(x.Linea) && x.Celda == NoColocada && x.NumPartes > (varias ? 1 : 0) &&
          std::strcmp(NombresAsig[x.NombreAsig].ABREV, asig) == 0)
        return s;
    }
    return -1;
  };
  auto reasignar = [&](const char* prof, const char* aula) {
    const int s = sinColocar("MAT", false);
    ASSERT_GE(s, 0);
    views::TReasignacion r;
    r.labProf = "PR1";
    r.prof = prof;
    r.labAula = AbrevEntidad(Aulas, MaxAulas, Sesiones[s].Aula);
    r.aula = aula ? aula : r.labAula;
    ASSERT_TRUE(views::AplicarReasignaciones(s, r));
  };
  const struct {
    const char* que;
    bool colocada;  // the timetable saved with its rings placed
    std::function<void()> cambiar;
    bool pregunta;
  } casos[] = {
      {"an unplaced lesson split", false,
       [&] {
         const int s = sinColocar("CIE", true);
         ASSERT_GE(s, 0);
         DisgregarSesion(s);
         ASSERT_EQ(Sesiones[s].Separada, 1);
       },
       true},
      {"a teacher chosen for an unplaced lesson", false, [&] { reasignar("PR2", nullptr); }, true},
      {"a room chosen for an unplaced lesson", false, [&] { reasignar("PR1", "LAB"); }, true},
      {"nothing changed since the save", false, [] {}, false},
      {"a new solution over a saved timetable", true,
       [this] {
         ui->answers = {platform::Answer::Yes};  // "La solución actual será eliminada. ¿Continuar?"
         form->NuevaSolucClick();
         ui->answers.clear();
       },
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    BuildSchool();
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    HaySolucion = 1;
    if (c.colocada) ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
    ASSERT_EQ(1, shell::GuardarHorario(nullptr));
    ASSERT_NO_FATAL_FAILURE(c.cambiar());
    const std::string antes = SolucionCanonica();
    ui->boxes.clear();
    alGenerar = [this](TFormGenerar& d) {
      ui->answers = {platform::Answer::Cancel};
      Boton(d, "BGenerar")->click();
      ui->answers.clear();
    };
    Menu("MPonerTodas");
    const bool preguntado =
        Boxes().find(platform::utf8ToCp1252("La solución actual ha sido modificada. ¿Salvar?")) != std::string::npos;
    EXPECT_EQ(c.pregunta, preguntado) << Boxes();
    if (c.pregunta) EXPECT_TRUE(antes == SolucionCanonica()) << "Cancelar did not keep the solution";
  }
}

// Yes on the save question of an unnamed document opens "Salvar como"; a
// save that does not happen keeps the solution, as Cancel does.
TEST_F(GenerationEntryTest, ASaveThatDidNotHappenKeepsTheSolution) {
  BuildSchool();
  PonerTodas();
  shell::FijarArchivoActual(dir.file("anonimo.dat"));
  const std::vector<int> antes = Colocadas();
  alGenerar = [this](TFormGenerar& d) {
    ui->answers.push_back(platform::Answer::Yes);
    ui->files.push_back(std::nullopt);  // the save-as dialog cancelled
    Boton(d, "BGenerar")->click();
    EXPECT_TRUE(Visible(d, "BGenerar"));
  };
  Menu("MPonerTodas");
  EXPECT_EQ(Colocadas(), antes);
}

// The solution views start runs and the wizard through the entry.
TEST_F(GenerationEntryTest, TheSolutionViewsReachTheEntryAndTheWizard) {
  const views::TServiciosVistas antes = views::Servicios;
  const generation::TEnlacesColocacion colocacion = generation::EnlacesColocacion;
  generation::InstalarGeneracion();
  BuildSchool();
  PonerTodas();
  alGenerar = [](TFormGenerar&) { EXPECT_EQ(generation::ModoGeneracion, "PonerDesplazadas"); };
  views::Servicios.LanzarGeneracion("PonerDesplazadas");
  EXPECT_EQ(dialogosGenerar, 2);

  int tag = 0;
  alDialogo = [&](QDialog& d) {
    if (auto* a = qobject_cast<generation::TFormAsistenteGenerar*>(&d)) tag = a->Tag;
    return 0;
  };
  QAction item(QStringLiteral("&Asistente (Generar)"));
  item.setObjectName(QStringLiteral("MAsistentePonerGenerar"));
  views::Servicios.AsistenteGenerar(&item);
  EXPECT_EQ(tag, 2);
  EXPECT_EQ(form->AsistenteGenerarAbierto, 0);
  views::Servicios = antes;
  generation::EnlacesColocacion = colocacion;
}

// The road of a user after an exchange of two days of a group: the change
// viewer lists the rings that must make room, "Poner desplazadas (Generar)"
// opens the generation dialog, and Generar places them again, each once.
class DisplacedRunTest : public GenerationEntryTest {
 protected:
  void ExchangeDaysAndPlaceTheDisplaced(int dia1, int dia2, const char* grupo) {
    const views::TServiciosVistas antes = views::Servicios;
    const generation::TEnlacesColocacion colocacion = generation::EnlacesColocacion;
    generation::InstalarGeneracion();
    BuildSchool();
    PonerTodas();
    int visores = 0;
    size_t listadas = 0;
    alDialogo = [&](QDialog& d) {
      auto* v = qobject_cast<generation::TFormVerCambios*>(&d);
      if (!v) return 0;
      ++visores;
      for (int i = 0; i < v->ListBox->count(); ++i) listadas += v->ListBox->item(i)->text().startsWith(" - ");
      EXPECT_TRUE(v->BPonerDesplazadas->isVisibleTo(v));
      v->BPonerDesplazadas->click();
      return d.result();
    };
    alGenerar = [this](TFormGenerar& d) {
      EXPECT_EQ(generation::ModoGeneracion, "PonerDesplazadas");
      GenerarHastaElFin(d);
    };
    views::TBandas dias{dia1, -1, dia2, -1};
    dias.grupo = grupo;
    // As the view's Intercambiar does with the dialog's answer.
    const int respuesta = views::IntercambiarBandas(dias, generation::EnlacesColocacion.MostrarCambiosMovimiento);
    ASSERT_EQ(respuesta, 6);
    ASSERT_EQ(visores, 1);
    ASSERT_GT(listadas, 0u);
    EXPECT_GT(generation::ContarNoColocadas(), 0);
    views::Servicios.LanzarGeneracion("PonerDesplazadas");
    EXPECT_EQ(dialogosGenerar, 2);
    EXPECT_TRUE(CheckOccupancy());
    EXPECT_EQ(generation::ContarNoColocadas(), 0);
    views::Servicios = antes;
    generation::EnlacesColocacion = colocacion;
  }
};

// (Rebuilt with the old indices, these placed a ring twice, or left the
// displaced rings unplaced.)
TEST_F(DisplacedRunTest, MondayWithWednesdayOf1A) { ExchangeDaysAndPlaceTheDisplaced(0, 2, "1A"); }
TEST_F(DisplacedRunTest, MondayWithTuesdayOf1B) { ExchangeDaysAndPlaceTheDisplaced(0, 1, "1B"); }

class RegenerationStartTest : public testsupport::GenerationDialogTest {};

// The run after a manual move rebuilds the sessions first: the displaced
// rings are found again among the rebuilt ones, whatever indices the rebuild
// gave them, and each is placed once: a ring of single sessions whose line
// has other rings placed, and a three-hour block listed by any member.
TEST_F(RegenerationStartTest, TheDisplacedRingsAreListedAgainAfterTheRebuild) {
  BuildSchool();
  testsupport::AddSubjectName("DIB");
  const int bloque = testsupport::AddLine({.asig = "DIB", .grupo = "1A", .prof = "PR4", .aulas = {"A1"}, .nhoras = "3",
                                           .sesi = "3"});
  ASSERT_EQ(testsupport::BuildSessionsFromLines(), 1);
  HaySolucion = 1;
  const int mat = 0;  // MAT 1A, the tiny school's first line
  const std::vector<int> anillosMat = testsupport::RingsOfLine(mat);
  ASSERT_EQ(anillosMat.size(), 4u);
  for (size_t i = 0; i < anillosMat.size(); ++i) ColocarSesion(anillosMat[i], static_cast<int>(i) * 12);
  const int dib = testsupport::RingsOfLine(bloque).at(0);
  ColocarSesion(dib, 4 * 12 + 2);
  ASSERT_TRUE(CheckOccupancy());
  // A move took out MAT's first ring and the block.
  QuitarSesion(anillosMat[0]);
  QuitarSesion(dib);
  testsupport::ResetRun();
  generation::SesionesDesplazadas[0] = BuscarUltimoMiembro(anillosMat[0]);
  generation::SesionesDesplazadas[1] = BuscarUltimoMiembro(dib);
  generation::ModoGeneracion = "PonerDesplazadas";
  ASSERT_EQ(generation::PrepararRegeneracion(), 1);
  ASSERT_TRUE(CheckOccupancy());
  generation::SesionEnCurso = UltimaSesion;
  testsupport::RunWithResumes(generation::BuclePonerDesplazadas, 5);
  EXPECT_TRUE(CheckOccupancy());
  for (int linea : {mat, bloque})
    for (int s : testsupport::RingsOfLine(linea)) EXPECT_NE(Sesiones[s].Celda, NoColocada) << linea << " " << s;
  // The rings that stayed kept their cells.
  std::vector<int> celdas;
  for (int s : testsupport::RingsOfLine(mat)) celdas.push_back(Sesiones[s].Celda);
  for (int c : {12, 24, 36}) EXPECT_NE(std::find(celdas.begin(), celdas.end(), c), celdas.end()) << c;
}

TEST_F(RegenerationStartTest, RefusesWithoutASolutionOrLines) {
  BuildSchool();
  HaySolucion = 0;
  EXPECT_EQ(generation::PrepararRegeneracion(), 0);
  EXPECT_EQ(generation::Regenerando, 1);
  testsupport::ResetModel();
  HaySolucion = 1;
  EXPECT_EQ(generation::PrepararRegeneracion(), 0);
  ASSERT_EQ(ui->boxes.size(), 2u);
  EXPECT_EQ(ui->boxes[0].text, "No hay soluci\xF3n en memoria.");
  EXPECT_EQ(ui->boxes[1].text, "No hay asignaturas para colocar.");
}

TEST_F(RegenerationStartTest, AsksAboutFreeTextsOnlyWhenPlacingUnplacedOrAll) {
  BuildSchool();
  ASSERT_EQ(testsupport::BuildSessionsFromLines(), 1);
  TextosLibres[5].Celda = 4;
  std::strcpy(TextosLibres[5].TEXTO[0], "recreo");
  shell::ReorganizacionAutomatica = 1;
  struct {
    const char* modo;
    platform::Answer respuesta;
    int resultado;
    bool pregunta;
    bool quedaTexto;
  } const casos[] = {
      {"", platform::Answer::No, 1, false, true},  // before any run
      {"MoverNoCondic", platform::Answer::No, 1, false, true},
      {"PonerNoColocadas", platform::Answer::Cancel, 0, true, true},
      {"PonerNoColocadas", platform::Answer::Yes, 1, true, true},
      {"PonerTodas", platform::Answer::No, 1, true, false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(std::string(k.modo) + " " + std::to_string(static_cast<int>(k.respuesta)));
    generation::ModoGeneracion = k.modo;
    ui->boxes.clear();
    ui->answers = {k.respuesta};
    EXPECT_EQ(generation::PrepararRegeneracion(), k.resultado);
    EXPECT_EQ(ui->boxes.size(), k.pregunta ? 1u : 0u);
    EXPECT_EQ(TextosLibres[5].Celda != -1, k.quedaTexto);
    EXPECT_EQ(shell::ReorganizacionAutomatica, 1);
  }
  EXPECT_EQ(TextosLibres[5].TEXTO[0][0], '\0');
}

}  // namespace
