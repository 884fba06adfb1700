// Generation runs: the full run over whole schools, a ring that cannot be
// placed and the resume below it, the review passes, stop and skip requests,
// the single-session modes and the end of a run with its backup copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "generation/engine/generation_state.h"
#include "generation/engine/member_test.h"
#include "generation/engine/run_loops.h"
#include "generation/engine/teacher_retries.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/ui_services.h"
#include "shell/core/autosave.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/frame_rooms.h"
#include "support/generation_run.h"
#include "support/occupancy_check.h"
#include "support/search_control.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/synthetic_school.h"
#include "support/temp_folder.h"

using namespace model;
using namespace generation;
using testsupport::LEN1B;
using testsupport::MAT1A;
using testsupport::MAT1B;
using testsupport::CheckOccupancy;

namespace {

template <class T, class U>
int Count(const std::vector<T>& v, const U& x) {
  int n = 0;
  for (const auto& s : v) n += s == x;
  return n;
}

// n one-hour lines on one day of two hours, each with its own group,
// teacher and room; the teachers of the lines in `imposibles` have every
// cell prohibited. Returns the session of every line.
std::vector<int> BuildStripSchool(int n, std::vector<int> imposibles) {
  testsupport::ResetModel();
  NumDias = 1;
  NumHoras = 2;
  CalcularTramos();
  testsupport::AddSubjectName("MAT");
  std::vector<int> lineas;
  for (int i = 0; i < n; ++i) {
    const std::string g = "G" + std::to_string(i), p = "P" + std::to_string(i), a = "A" + std::to_string(i);
    testsupport::AddTeacher(p.c_str());
    testsupport::AddGroup(g.c_str(), "ESO", "1", g.substr(1).c_str());
    testsupport::AddRoom(a.c_str());
    lineas.push_back(testsupport::AddLine(
        {.asig = "MAT", .grupo = g.c_str(), .prof = p.c_str(), .aulas = {a.c_str()}, .nhoras = "1", .sesi = "1"}));
  }
  for (int i : imposibles)
    for (int c = 0; c < 4; ++c) Profesores[i].Cuadro[c] = 'z';
  EXPECT_EQ(1, testsupport::BuildSessionsFromLines());
  std::vector<int> sesiones(n, -1);
  for (int s = 0; s <= UltimaSesion; ++s)
    for (int i = 0; i < n; ++i)
      if (Sesiones[s].Linea == lineas[i]) sesiones[i] = s;
  testsupport::ResetRun();
  return sesiones;
}

class RunTest : public ::testing::Test {
 protected:
  // The end of a run writes its backup copy and the document's settings
  // beside the document: both go to the temporary folder.
  void SetUp() override { shell::FijarArchivoActual(folder.file("horario.DAT")); }
  testsupport::TempStartFolder folder;
  platform::ScopedRecordingUi ui;
  testsupport::RecordingSearchControl control;
  testsupport::RecordingRunView view;
};

// The timetable as it stands: every session's cell and chosen teacher/room.
std::vector<int> Timetable() {
  std::vector<int> t;
  for (int i = 0; i <= UltimaSesion; ++i) {
    t.push_back(Sesiones[i].Celda);
    t.push_back(Sesiones[i].ProfesorElegido);
    t.push_back(Sesiones[i].AulaElegida);
  }
  return t;
}

}  // namespace

TEST_F(RunTest, FullRunPlacesWholeSchoolsReproduciblyAndWritesTheBackup) {
  struct Caso {
    const char* nombre;
    void (*build)();
  };
  const Caso casos[] = {
      {"tiny", [] { testsupport::BuildTinySchool(); }},
      {"features", [] { testsupport::BuildFeaturesSchool(); }},
      {"features two frames", [] { testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames); }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    std::vector<int> primera;
    for (int vez = 0; vez < 2; ++vez) {
      caso.build();
      ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
      testsupport::ResetRun();
      std::snprintf(shell::NombreRespaldo, sizeof shell::NombreRespaldo, "%s", "respaldo");
      SolucionModificada = 0;
      const int finAntes = view.finished;
      ui->sounds.clear();
      BuclePonerTodas();
      EXPECT_EQ(finAntes + 1, view.finished);
      EXPECT_EQ(0, ContarNoColocadas());
      EXPECT_TRUE(CheckOccupancy());
      EXPECT_EQ(2, Count(ui->sounds, "eureka.wav"));
      EXPECT_EQ(0, Count(ui->sounds, "nopuedo.wav"));
      EXPECT_EQ(" \n* * *   F I N   * * * ", view.textoGen);
      EXPECT_EQ(1, HaySolucion);
      // The backup is a copy: the document still counts as modified.
      EXPECT_EQ(1, SolucionModificada);
      EXPECT_TRUE(std::filesystem::exists(shell::RutaRespaldo()));
      if (vez == 0) primera = Timetable();
      else EXPECT_EQ(primera, Timetable());
    }
  }
}

TEST_F(RunTest, ImpossibleRingIsReportedAndTheResumedRunGoesOnBelowIt) {
  const std::vector<int> s = BuildStripSchool(4, {2});
  // The line with no usable cell is the hardest: it is tried first.
  ASSERT_EQ(UltimaSesion, s[2]);
  BuclePonerTodas();
  EXPECT_EQ(GenParar, EstadoGeneracion);
  EXPECT_EQ(0, view.finished);
  EXPECT_EQ(1, Count(ui->sounds, "nopuedo.wav"));
  EXPECT_NE(std::string::npos, view.textoGen.find("NO PUEDO COLOCAR"));
  EXPECT_NE(std::string::npos, view.textoGen.find(DescribirSesionBreve(s[2])));
  EXPECT_DOUBLE_EQ(0.25, HoraFallo);
  EXPECT_EQ(s[2], SesionReanudacion);
  EXPECT_EQ(4, ContarNoColocadas());

  // Generar resumes at the ring that failed; it is passed over.
  view.tried.clear();
  SesionEnCurso = SesionReanudacion;
  EstadoGeneracion = GenEnMarcha;
  BuclePonerTodas();
  EXPECT_EQ(1, view.finished);
  for (int t : view.tried) EXPECT_NE(s[2], t);
  EXPECT_EQ(1, ContarNoColocadas());
  EXPECT_EQ(NoColocada, Sesiones[s[2]].Celda);
  EXPECT_EQ(0, HoraFallo);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(RunTest, ReviewPassesRunOnlyWhenAtMostATenthIsUnplaced) {
  struct Caso {
    int lineas;
    std::vector<int> imposibles;
    bool repaso;
  };
  const Caso casos[] = {{11, {0}, true}, {11, {0, 1}, false}, {5, {}, true}, {5, {0}, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.lineas << " lines, " << c.imposibles.size() << " impossible");
    view.reviews.clear();
    view.passesAtRing.clear();
    BuildStripSchool(c.lineas, c.imposibles);
    testsupport::RunWithResumes(BuclePonerTodas);
    EXPECT_EQ(static_cast<int>(c.imposibles.size()), ContarNoColocadas());
    EXPECT_EQ(c.repaso ? 1u : 0u, view.reviews.size());
    int enRepaso = 0;
    for (int p : view.passesAtRing) enRepaso += p == 1;
    // Pass 1 retries each unplaced ring once, silently.
    EXPECT_EQ(c.repaso ? static_cast<int>(c.imposibles.size()) : 0, enRepaso);
    EXPECT_EQ(0, PasadaRepaso);
    EXPECT_EQ("PonerTodas", ModoGeneracion);
    EXPECT_TRUE(CheckOccupancy());
  }
}

TEST_F(RunTest, StopAndSkipRequestsReportTheRingAndTheNextGenerarGoesOnBelowIt) {
  for (int estado : {GenParar, GenSaltarSesion}) {
    SCOPED_TRACE(estado);
    const std::vector<int> s = BuildStripSchool(3, {});
    view.request = estado;
    ui->sounds.clear();
    view.tried.clear();
    const int primero = UltimaSesion;
    BuclePonerTodas();
    EXPECT_EQ(GenParar, EstadoGeneracion);
    EXPECT_EQ(1, Count(ui->sounds, "nopuedo.wav"));
    EXPECT_NE(std::string::npos, view.textoGen.find("NO PUEDO COLOCAR"));
    EXPECT_EQ(NoColocada, Sesiones[primero].Celda);
    EXPECT_EQ(estado == GenParar ? 1 : 0, ParadaUsuario);
    const int finAntes = view.finished;
    SesionEnCurso = SesionReanudacion;
    EstadoGeneracion = GenEnMarcha;
    ParadaUsuario = 0;
    BuclePonerTodas();
    EXPECT_EQ(finAntes + 1, view.finished);
    EXPECT_EQ(1, Count(view.tried, primero));
    // The other two are placed; too few sessions for a review pass.
    EXPECT_EQ(1, ContarNoColocadas());
    EXPECT_EQ(NoColocada, Sesiones[primero].Celda);
    EXPECT_TRUE(CheckOccupancy());
    (void)s;
  }
}

TEST_F(RunTest, StopDuringReviewPassOneEndsThatPassOnly) {
  BuildStripSchool(11, {0});
  // The Parar handler runs while pass 1 searches its first ring.
  struct ParaEnRepaso : testsupport::RecordingSearchControl {
    void MostrarMemoria() override {
      if (PasadaRepaso == 1) ParadaUsuario = 1;
    }
  } para;
  testsupport::RunWithResumes(BuclePonerTodas);
  EXPECT_EQ(1u, view.reviews.size());
  EXPECT_EQ(1, view.finished);
  EXPECT_EQ(0, ParadaUsuario);
  EXPECT_EQ(0, PasadaRepaso);
}

TEST_F(RunTest, OutOfMemoryInsideTheSearchStopsTheRunWithoutEndingIt) {
  BuildStripSchool(3, {});
  // A skip state with the interrupted mark is what the recursion leaves when
  // it cannot allocate a node.
  struct SinMemoria : testsupport::RecordingSearchControl {
    void MostrarMemoria() override {
      EstadoGeneracion = GenSaltarSesion;
      SesionEnCurso = SesionInterrumpida;
    }
  } falta;
  BuclePonerTodas();
  EXPECT_EQ(1, MemoriaAgotada);
  EXPECT_EQ(0, view.finished);
  EXPECT_TRUE(view.reviews.empty());
  EXPECT_EQ(1, Count(ui->sounds, "nopuedo.wav"));
  EXPECT_EQ(1, ParadaUsuario);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(RunTest, OutOfMemoryInAReviewPassEndsTheRunAsAFailure) {
  for (int pasada : {1, 2}) {
    SCOPED_TRACE(pasada);
    BuildStripSchool(11, {0});
    // The impossible ring's cells are prohibited rather than closed, so that
    // pass 1 evaluates them; in pass 2 every placed ring is moved when
    // advanced generation is on.
    for (int c = 0; c < 4; ++c) Profesores[0].Cuadro[c] = 'x';
    GenAvanzada = pasada == 2 ? 1 : 0;
    struct SinMemoria : testsupport::RecordingSearchControl {
      int pasada = 0;
      void MostrarMemoria() override {
        if (PasadaRepaso != pasada) return;
        EstadoGeneracion = GenSaltarSesion;
        SesionEnCurso = SesionInterrumpida;
      }
    } falta;
    falta.pasada = pasada;
    view.passesAtRing.clear();
    const int finAntes = view.finished;
    ui->sounds.clear();
    // Pass 1 follows the resume after the impossible ring; with advanced
    // generation the prohibited cells count and that ring is placed at once.
    testsupport::RunWithResumes(BuclePonerTodas, pasada == 1 ? 1 : 0);
    EXPECT_EQ(1, MemoriaAgotada);
    EXPECT_EQ(finAntes, view.finished);
    EXPECT_EQ(0, Count(ui->sounds, "eureka.wav"));
    EXPECT_EQ(0, Count(view.passesAtRing, pasada + 1));
    EXPECT_EQ(1, ParadaUsuario);
    EXPECT_EQ(0, PasadaRepaso);
    EXPECT_EQ("PonerTodas", ModoGeneracion);
    EXPECT_NE(std::string::npos, view.textoGen.find(pasada == 1 ? "NO PUEDO COLOCAR" : "NO PUEDO MOVER"));
    EXPECT_TRUE(CheckOccupancy());
    // The next Generar starts afresh: no stale lack of memory ends it.
    GenAvanzada = 0;
    falta.pasada = -1;
    ParadaUsuario = 0;
    testsupport::RunWithResumes(BuclePonerTodas);
    EXPECT_EQ(finAntes + 1, view.finished);
    EXPECT_EQ(0, MemoriaAgotada);
  }
}

TEST_F(RunTest, SingleSessionModes) {
  const std::vector<int> s = BuildStripSchool(3, {});
  // Nothing to act on: a message and the Parar handler.
  PonerSesionEditada(-1);
  MoverSesionEditada(s[0]);
  ASSERT_EQ(2u, ui->boxes.size());
  EXPECT_EQ(platform::utf8ToCp1252("No hay sesión editada"), ui->boxes[0].text);
  EXPECT_EQ(platform::utf8ToCp1252("La sesión editada no está colocada"), ui->boxes[1].text);
  EXPECT_EQ(2, view.stops);

  ModoGeneracion = "PonerEditada";
  PonerSesionEditada(s[0]);
  EXPECT_NE(NoColocada, Sesiones[s[0]].Celda);
  EXPECT_EQ(1, view.finished);
  PonerSesionEditada(s[0]);
  EXPECT_EQ(3u, ui->boxes.size());

  // A move that finds no other cell puts the ring back at its anchor.
  ModoGeneracion = "MoverEditada";
  const int antes = Sesiones[s[0]].Celda;
  for (int c = 0; c < 4; ++c)
    if (c / 2 != antes / 2) Profesores[0].Cuadro[c] = 'z';
  MoverSesionEditada(s[0]);
  EXPECT_EQ(antes, Sesiones[s[0]].Celda);
  EXPECT_EQ(1, ParadaUsuario);
  EXPECT_NE(std::string::npos, view.textoGen.find("NO PUEDO MOVER"));
  EXPECT_TRUE(CheckOccupancy());
  // With a free cell it moves there.
  for (int c = 0; c < 4; ++c) Profesores[0].Cuadro[c] = '.';
  ParadaUsuario = 0;
  EstadoGeneracion = GenEnMarcha;  // as Generar leaves it
  MoverSesionEditada(s[0]);
  EXPECT_NE(antes, Sesiones[s[0]].Celda);
  EXPECT_NE(NoColocada, Sesiones[s[0]].Celda);
  EXPECT_TRUE(CheckOccupancy());
}

TEST(RunStepsTest, RingStepsOverTheSessionLayout) {
  testsupport::ResetModel();
  // Rings: {0}, {1,2,3} (1 -> 3, 3 -> 2, 2 -> 1), {4}.
  UltimaSesion = 4;
  const int siguiente[] = {0, 3, 1, 2, 4};
  for (int i = 0; i <= 4; ++i) Sesiones[i].Siguiente = siguiente[i];
  EXPECT_EQ(-111, SaltarAnillo(-111));
  EXPECT_EQ(3, SaltarAnillo(4));
  EXPECT_EQ(0, SaltarAnillo(3));
  EXPECT_EQ(-1, SaltarAnillo(0));
  // The loop's SaltarAnillo after AnilloSuperior continues below the last
  // ring placed.
  EXPECT_EQ(0, SaltarAnillo(AnilloSuperior(0)));
  EXPECT_EQ(3, SaltarAnillo(AnilloSuperior(3)));
  EXPECT_EQ(-1, AnilloSuperior(-1));
}

TEST_F(RunTest, MovingLoopsAndDisplacedRings) {
  std::vector<int> s = BuildStripSchool(3, {});
  BuclePonerTodas();
  ASSERT_EQ(0, ContarNoColocadas());
  auto celdas = [&] {
    std::vector<int> c;
    for (int i : s) c.push_back(Sesiones[i].Celda);
    return c;
  };

  // MoverMarcadas moves the marked ring only.
  std::vector<int> antes = celdas();
  Sesiones[s[1]].Estado |= SesMarcada;
  ModoGeneracion = "MoverMarcadas";
  SesionEnCurso = UltimaSesion;
  const int fin = view.finished;
  BucleMoverMarcadas();
  EXPECT_EQ(fin + 1, view.finished);
  EXPECT_EQ(antes[0], Sesiones[s[0]].Celda);
  EXPECT_NE(antes[1], Sesiones[s[1]].Celda);
  EXPECT_EQ(antes[2], Sesiones[s[2]].Celda);
  EXPECT_TRUE(CheckOccupancy());

  // MoverNoCondic with advanced generation moves every ring but the fixed one.
  antes = celdas();
  Sesiones[s[0]].Estado |= SesFija;
  GenAvanzada = 1;
  ModoGeneracion = "MoverNoCondic";
  SesionEnCurso = UltimaSesion;
  BucleMoverNoCondic();
  GenAvanzada = 0;
  EXPECT_EQ(antes[0], Sesiones[s[0]].Celda);
  EXPECT_NE(antes[1], Sesiones[s[1]].Celda);
  EXPECT_NE(antes[2], Sesiones[s[2]].Celda);
  EXPECT_TRUE(CheckOccupancy());

  // PonerDesplazadas places the listed rings only.
  for (int i : {1, 2}) QuitarSesion(s[i]);
  const int listada = s[1] == UltimaSesion ? s[2] : s[1];
  const int otra = listada == s[1] ? s[2] : s[1];
  SesionesDesplazadas[0] = listada;
  ModoGeneracion = "PonerDesplazadas";
  SesionEnCurso = UltimaSesion;
  UltimoIntentado = -1;
  BuclePonerDesplazadas();
  EXPECT_NE(NoColocada, Sesiones[listada].Celda);
  EXPECT_EQ(NoColocada, Sesiones[otra].Celda);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(RunTest, ProgressTexts) {
  const std::vector<int> s = BuildStripSchool(3, {});
  MostrarProgreso(s[0]);
  EXPECT_EQ(0u, view.textoGen.find("*\n * *     G E N E R A N D O     * *\n* " + DescribirSesionBreve(s[0])));
  PasadaRepaso = 2;
  MostrarProgreso(s[0]);
  EXPECT_EQ(0u, view.textoGen.find("*\n * *   R E P A S A N D O   2  * *\n"));
  PasadaRepaso = 0;
  Regenerando = 1;
  MostrarProgreso(s[0]);
  EXPECT_EQ(0u, view.textoGen.find("*\n * *   R E G E N E R A N D O   * *\n"));
}

// The run's figures count the sessions as the user typed them, whichever
// the mode: three one-hour lines and one of "1½" are 5 sessions in the
// figures (a started hour counts), though half-hour mode holds them as 9
// half-hour members; a placed one-hour session takes one off the unplaced.
TEST_F(RunTest, TheFiguresCountTheTypedSessionsInHalfHourMode) {
  testsupport::ResetModel();
  NumDias = 1;
  NumHoras = 8;
  MediasHoras = 1;
  CalcularTramos();
  testsupport::AddSubjectName("MAT");
  std::vector<int> lineas;
  for (int i = 0; i < 4; ++i) {
    const std::string g = "G" + std::to_string(i), p = "P" + std::to_string(i);
    testsupport::AddTeacher(p.c_str());
    testsupport::AddGroup(g.c_str(), "ESO", "1", g.substr(1).c_str());
    const char* horas = i < 3 ? "1" : "1\xBD";
    lineas.push_back(
        testsupport::AddLine({.asig = "MAT", .grupo = g.c_str(), .prof = p.c_str(), .nhoras = horas, .sesi = horas}));
  }
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_EQ(8, UltimaSesion);
  testsupport::ResetRun();
  ModoGeneracion = "PonerNoColocadas";
  MostrarProgreso(UltimaSesion);
  EXPECT_EQ("5", view.totSes);
  EXPECT_EQ("5", view.sinColSes);
  ColocarSesion(testsupport::RingsOfLine(lineas[0]).at(0), 0);
  MostrarProgreso(UltimaSesion);
  EXPECT_EQ("5", view.totSes);
  EXPECT_EQ("4", view.sinColSes);
  FinGeneracion();
  EXPECT_EQ("4", view.sinColSes);
  MediasHoras = 0;
}

// A ring of a first-frame group reassigned to a group of the second frame
// is judged against that group's classes by the time of day they share.
// MAT 1A, given 1B, may only be taught at 9:00-10:00 of the first day
// (first frame), PR1's other classes being fixed on the other days; LEN 1B
// sits at 8:30-9:30 there (second frame, the cell before): the run must not
// put both at once.
namespace {

// A view that checks, every time a ring's figures are shown, that they are
// what the session records say at that moment: the sessions in all, and the
// unplaced ones (in a full run, every record below the ring and the unplaced
// sessions above it), counted as the user typed them.
class FigureCheckView : public testsupport::RecordingRunView {
 public:
  void MostrarEtiqueta(TEtiqueta e, const std::string& texto) override {
    RecordingRunView::MostrarEtiqueta(e, texto);
    if (e == TEtiqueta::TotSes) total = texto;
    if (e == TEtiqueta::ActSes) ring = std::stoi(texto) - 1;
    if (e != TEtiqueta::SinColSes || ring < 0) return;
    int sesiones = 0, todas = 0, encima = 0, debajo = 0;
    for (int i = 0; i <= UltimaSesion; ++i) {
      const int n = LineaDeSesionValida(Sesiones[i].Linea) && !(MediasHoras && Sesiones[i].Ordinal % 2) ? 1 : 0;
      sesiones += n;
      if (i < ring) debajo += MediasHoras ? n : 1;
      if (n && Sesiones[i].Celda == NoColocada) {
        todas += n;
        if (i > ring) encima += n;
      }
    }
    const int sinColocar = ModoGeneracion == "PonerTodas" ? debajo + encima : todas;
    ++checked;
    EXPECT_EQ(std::to_string(sesiones), total) << "ring " << ring;
    EXPECT_EQ(std::to_string(sinColocar), texto) << "ring " << ring << " in " << ModoGeneracion;
    ring = -1;
  }
  std::string total;
  int ring = -1;
  int checked = 0;
};

// The lines of the session records in order: a flexible connection
// rearranged by the run moves its records.
std::vector<int> RecordLines() {
  std::vector<int> lineas;
  for (int i = 0; i <= UltimaSesion; ++i) lineas.push_back(Sesiones[i].Linea);
  return lineas;
}

// A synthetic school with four connections, two of them flexible, "*" lines
// and lines of two rooms, its sessions made in half hours when asked.
void BuildSyntheticWithFeatures(benchsupport::SyntheticSchoolSpec forma, bool medias) {
  forma.conexiones = 4;
  forma.flexibles = 2;
  forma.dosMarcos = medias;
  benchsupport::BuildSyntheticSchool(forma);
  benchsupport::MakeSubjectsDistinctPerGroup();
  benchsupport::AddIndeterminateTeachersAndRoomChoices(6);
  for (int p = 0; p < NumProfesores; ++p) Profesores[p].MAXHDIA = static_cast<int16_t>(forma.horas);
  MediasHoras = medias ? 1 : 0;
}

}  // namespace

// The figures are kept as the run places and takes out sessions: after
// every kind of step (displacements, a flexible connection's records moved,
// the teachers of "*" lines tried one after another, the review passes, the
// moving and single-session modes) they agree with the records, in whole
// hours and in half hours over two frames.
TEST_F(RunTest, TheFiguresAgreeWithTheRecordsAtEveryRingOfEveryMode) {
  struct Caso {
    const char* nombre;
    std::function<void()> construir;
    bool reordena;  // the run moves a flexible connection's records
  };
  const Caso casos[] = {
      {"whole hours", [] { BuildSyntheticWithFeatures(benchsupport::SpecForLoad(150, 97, 3), false); }, false},
      {"half hours in two frames", [] { BuildSyntheticWithFeatures(benchsupport::SpecForLines(120, 95, 4), true); },
       false},
      // ING's teacher can teach nowhere: the run rotates the connection's
      // second row in vain, moving its records and the gap among them.
      {"a flexible connection rearranged",
       [] {
         testsupport::BuildRotatableConnectionSchool(false);
         for (char& c : Profesores[3].Cuadro) c = 'z';
       },
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    FigureCheckView figuras;
    c.construir();
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    testsupport::ResetRun();
    Potencia = 2;
    const std::vector<int> lineasAntes = RecordLines();
    testsupport::RunWithResumes(BuclePonerTodas);
    EXPECT_EQ(c.reordena, lineasAntes != RecordLines());
    EXPECT_TRUE(CheckOccupancy());
    if (c.reordena) {
      EXPECT_GT(figuras.checked, 0);
      continue;
    }
    EXPECT_FALSE(figuras.reviews.empty()) << "no review pass";

    std::vector<int> colocadas;
    for (int i = UltimaSesion; i >= 0; --i)
      if (Sesiones[i].Celda != NoColocada && BuscarPrimerMiembro(i) == i) colocadas.push_back(i);
    ASSERT_GE(colocadas.size(), 12u);
    ModoGeneracion = "PonerEditada";
    for (size_t k = 0; k < 4; ++k) {
      QuitarSesion(colocadas[k]);
      EstadoGeneracion = GenEnMarcha;
      PonerSesionEditada(colocadas[k]);
    }
    ModoGeneracion = "MoverEditada";
    for (size_t k = 4; k < 8; ++k) {
      EstadoGeneracion = GenEnMarcha;
      if (Sesiones[colocadas[k]].Celda != NoColocada) MoverSesionEditada(colocadas[k]);
    }
    for (size_t k = 8; k < colocadas.size(); k += 3) Sesiones[colocadas[k]].Estado |= SesMarcada;
    ModoGeneracion = "MoverMarcadas";
    SesionEnCurso = UltimaSesion;
    testsupport::RunWithResumes(BucleMoverMarcadas);
    for (size_t k = 0; k < colocadas.size(); k += 5) QuitarSesion(colocadas[k]);
    ModoGeneracion = "PonerNoColocadas";
    SesionEnCurso = UltimaSesion;
    testsupport::RunWithResumes(BuclePonerNoColocadas);
    EXPECT_GT(figuras.checked, 100);
    EXPECT_TRUE(CheckOccupancy());
  }
  MediasHoras = 0;
}

TEST_F(RunTest, ARingReassignedToAGroupOfTheOtherFrameMeetsItsClassesByTheirTime) {
  testsupport::BuildTinySchool();
  testsupport::SetTinyTimetableLook(true);
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  testsupport::ResetRun();
  ASSERT_TRUE(SolapanFranjas(0, 2, 1, 0));
  ColocarSesion(testsupport::RingsOfLine(LEN1B).at(0), 0);
  // PR1's other classes stay fixed on the other days.
  const std::vector<int> mat1a = testsupport::RingsOfLine(MAT1A), mat1b = testsupport::RingsOfLine(MAT1B);
  for (size_t i = 1; i < mat1a.size(); ++i) ColocarSesion(mat1a[i], CeldaDeDiaFranja(static_cast<int>(i), 2));
  for (size_t i = 0; i < mat1b.size(); ++i) ColocarSesion(mat1b[i], CeldaDeDiaFranja(static_cast<int>(i) + 1, 6));
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Celda >= 0 && Sesiones[s].Profesor == 0) Sesiones[s].Estado |= SesFija;
  for (int c = 0; c < CeldasPorCapa; ++c)
    if (c != 2 && c != 3 && Profesores[0].Ocupacion[c] == CeldaLibre &&
        Profesores[0].Ocupacion[CeldasPorCapa + c] == CeldaLibre)
      Profesores[0].Cuadro[c] = 'z';
  RecorrerAnillo(mat1a[0], [](int m) {
    Sesiones[m].GrupoReasignado = 1;
    return true;
  });
  ModoGeneracion = "PonerNoColocadas";
  SesionEnCurso = UltimaSesion;
  testsupport::RunWithResumes(BuclePonerNoColocadas, 5);
  EXPECT_TRUE(testsupport::CheckNoClashesAcrossFrames());
  EXPECT_TRUE(CheckOccupancy());
}

// A run judges a room by the time of day across the frames: LEN 1B's
// teacher can only teach on Monday 08:30-09:30 (frame 1), when MAT 1A,
// fixed, holds R from 09:00 (frame 0); R is LEN 1B's only open room, so
// the run leaves LEN 1B unplaced rather than share R with MAT 1A.
TEST_F(RunTest, ARunDoesNotChooseARoomTheOtherFrameHoldsAtAnOverlappingTime) {
  const testsupport::RoomAcrossFrames f = testsupport::BuildRoomAcrossFrames();
  testsupport::ResetRun();
  Sesiones[f.mat].Estado |= SesFija;
  for (int c = 0; c < CeldasPorCapa; ++c)
    if (c != f.celdaLen && c != f.celdaLen + 1) Profesores[1].Cuadro[c] = 'z';
  ModoGeneracion = "PonerTodas";
  SesionEnCurso = UltimaSesion;
  testsupport::RunWithResumes(BuclePonerTodas, 5);
  EXPECT_EQ(NoColocada, Sesiones[f.len].Celda) << ObtenerAulaSesion(Sesiones[f.len]);
  EXPECT_EQ(CeldaDeDiaFranja(0, 2), Sesiones[f.mat].Celda);
  EXPECT_TRUE(CheckOccupancy());
  DosMarcos = 0;
}

// A ring of an indeterminate-teacher line placed with its members' teacher
// reassigned lends its chosen teacher to the next ring of the line that a
// run places: the line then teaches with that teacher, and it is counted.
TEST_F(RunTest, ATeacherLentByAReassignedRingIsCounted) {
  const testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  testsupport::ResetRun();
  const std::vector<int> mus = testsupport::RingsOfLine(f.lineaIndeterminada);
  ASSERT_EQ(mus.size(), 2u);
  Sesiones[mus[0]].ProfesorElegido = 0;    // PR1 chosen,
  Sesiones[mus[0]].ProfesorReasignado = 1;  // PR2 teaches it
  ColocarSesion(mus[0], 0);
  RecontarUsosAsigProf();
  ASSERT_TRUE(testsupport::CheckUseCounters());
  ModoGeneracion = "PonerNoColocadas";
  SesionEnCurso = UltimaSesion;
  testsupport::RunWithResumes(BuclePonerNoColocadas, 5);
  ASSERT_NE(NoColocada, Sesiones[mus[1]].Celda);
  EXPECT_EQ(0, Sesiones[mus[1]].ProfesorElegido);
  EXPECT_TRUE(testsupport::CheckUseCounters());
  EXPECT_TRUE(CheckOccupancy());
}
