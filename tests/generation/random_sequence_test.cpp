// A long random sequence of everything that places, removes, splits,
// regenerates and runs over small schools with a normal connection (with a
// line that has sessions of its own beside the connection), a flexible
// connection, two lines with the indeterminate teacher "*" and a line with
// two rooms. After every step the occupancy and the teachers' use counters
// must still agree with the sessions, and a rebuild over the data as they
// are, and a second over what it left, move nothing; a rebuild over changed
// data keeps each lesson on its line, in its group and frame, or takes it
// off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editors/core/data_validation.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/member_test.h"
#include "generation/engine/ring_search.h"
#include "generation/engine/run_loops.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_state.h"
#include "support/generation_run.h"
#include "support/occupancy_check.h"
#include "support/rebuild_check.h"
#include "support/search_control.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

using namespace model;
using namespace generation;
using testsupport::FeaturesVariant;

namespace {

constexpr int PasosPorEscuela = 3400;  // three schools: more than 10,000 steps
// The seed of the sequence (TESALUMA_SEMILLA_SECUENCIA, when set, for
// looking further).
uint32_t SemillaDe(FeaturesVariant v) {
  const char* s = std::getenv("TESALUMA_SEMILLA_SECUENCIA");
  return (s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : 20240u) + static_cast<uint32_t>(v);
}

struct Escuela {
  testsupport::FeaturesSchool f;
  int rel = -1;     // REL 1A: four hours, two of them connected
  int mus1b = -1;   // MUS 1B with "*": a ring of two hours and one of one
  std::vector<int> sueltas;  // lines outside connections, whose data the sequence changes
};

Escuela Construir(FeaturesVariant variante) {
  Escuela e;
  e.f = testsupport::BuildValidFeaturesSchool(variante);
  e.rel = e.f.lineasConexion[0];
  TLineaAsig& rel = LineasAsig[e.rel];
  std::strcpy(rel.NHORAS, "4");
  std::strcpy(rel.SESI, "211");
  e.mus1b = testsupport::AddLine({.asig = "MUS", .grupo = "1B", .prof = "*", .aulas = {"A2"}, .nhoras = "3", .sesi = "21"});
  // PR1 may take both music groups, PR2 one.
  AsigProfs[e.f.filaAsigProf].NGR[0] = 2;
  e.sueltas = e.f.tiny.lineas;
  for (int l : {e.f.lineaIndeterminada, e.f.lineaVariasAulas, e.mus1b}) e.sueltas.push_back(l);
  for (int l : e.f.lineasMedias) e.sueltas.push_back(l);
  return e;
}

// The anchor of every placed ring, or of every unplaced one.
std::vector<int> Anillos(bool colocados) {
  std::vector<int> r;
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (!LineaDeSesionValida(Sesiones[s].Linea) || BuscarPrimerMiembro(s) != s) continue;
    if ((Sesiones[s].Celda != NoColocada) == colocados) r.push_back(s);
  }
  return r;
}

class Secuencia {
 public:
  Secuencia(Escuela& e, uint32_t semilla) : e_(e), azar_(semilla) {}

  int Numero(int n) { return n <= 0 ? 0 : static_cast<int>(azar_() % static_cast<uint32_t>(n)); }
  template <class T>
  const T& Uno(const std::vector<T>& v) {
    return v[static_cast<size_t>(Numero(static_cast<int>(v.size())))];
  }

  // A ring put by hand where the member test lets it in without moving
  // anything, its indeterminate teachers chosen first; the counters follow
  // as after a paste.
  std::string Colocar() {
    const std::vector<int> libres = Anillos(false);
    if (libres.empty()) return "place: nothing";
    const int s = Uno(libres);
    const TAsigProf& fila = AsigProfs[e_.f.filaAsigProf];
    const int profesor = fila.IndPR[Numero(2)];
    RecorrerAnillo(s, [&](int m) {
      if (Sesiones[m].Profesor == Variable) Sesiones[m].ProfesorElegido = profesor;
      return true;
    });
    int celda = Numero(NumDias * NumHoras * 2);
    if (!MediasHoras) celda &= ~1;
    int lista[LongListaDesplazados];
    ModoColocar = 1;
    if (EvaluarCelda(s, celda, 0, 0, 0, 0, lista) != 0) return "place: refused";
    ColocarSesion(s, celda);
    if (Sesiones[s].Celda == NoColocada) return "place: conflict";
    RecorrerAnillo(s, [](int m) {
      ContarUsoAsigProf(m);
      return true;
    });
    return "place " + std::to_string(s) + " at " + std::to_string(celda);
  }

  std::string Quitar() {
    const std::vector<int> puestos = Anillos(true);
    if (puestos.empty()) return "remove: nothing";
    const int s = Uno(puestos);
    QuitarSesionCelda(Grupos, 0, 0, 0, s);
    return "remove " + std::to_string(s);
  }

  std::string Fijar() {
    const std::vector<int> puestos = Anillos(true);
    if (puestos.empty()) return "fix: nothing";
    const int s = Uno(puestos);
    RecorrerAnillo(s, [](int m) {
      Sesiones[m].Estado ^= SesFija;
      return true;
    });
    return "fix " + std::to_string(s);
  }

  std::string Disgregar() {
    if (UltimaSesion < 0) return "split: nothing";
    const int s = Numero(UltimaSesion + 1);
    DisgregarSesion(s);
    return "split " + std::to_string(s);
  }

  // A change of the data of a line outside the connections, or of a room's
  // capacities, and the sessions rebuilt over it.
  std::string Regenerar() {
    std::string que;
    const int l = Uno(e_.sueltas);
    TLineaAsig& linea = LineasAsig[l];
    testsupport::LineChangeUndo deshacer(l);
    switch (Numero(5)) {
      case 0: {  // another teacher (the indeterminate one included)
        const char* profes[] = {"PR1", "PR2", "PR3", "PR4", "*"};
        std::strcpy(linea.PROF, profes[Numero(5)]);
        que = std::string("teacher ") + linea.PROF;
        break;
      }
      case 1: {  // another room, or two
        const char* aulas[] = {"A1", "A2", "LAB"};
        std::memset(linea.AULA, 0, sizeof linea.AULA);
        std::strcpy(linea.AULA[0], aulas[Numero(3)]);
        if (Numero(3) == 0) std::strcpy(linea.AULA[1], aulas[Numero(3)]);
        que = std::string("room ") + linea.AULA[0] + " " + linea.AULA[1];
        break;
      }
      case 2: {  // the same hours in other sessions
        const int horas = ConvertirHora(linea.NHORAS);
        if (horas % 2 != 0) return Regenerar();
        const char* patrones[][3] = {{"", "", ""}, {"", "", ""}, {"1", "1", "1"},   {"", "", ""},
                                     {"11", "2", "1.1"}, {"", "", ""}, {"111", "21", "1.2"}, {"", "", ""},
                                     {"1111", "22", "211"}};
        if (horas > 8) return Regenerar();
        std::strcpy(linea.SESI, patrones[horas][Numero(3)]);
        que = std::string("sessions ") + linea.SESI;
        break;
      }
      case 3: {  // room capacities over a few cells
        const char capacidades[] = {'.', '1', '2', '3', 'z'};
        const int a = Numero(NumAulas);
        const int desde = Numero(NumDias * NumHoras * 2 - 4);
        const char c = capacidades[Numero(5)];
        deshacer.Room(a);
        for (int k = desde; k < desde + 4; ++k) Aulas[a].Cuadro[k] = c;
        que = std::string("room capacity ") + c;
        break;
      }
      default:
        que = "unchanged";
    }
    const int r = RegenerarSesiones();
    if (r != 1) {
      // Refused on the data's errors, which the program shows: the user
      // undoes the change (the data check runs with validation on, as in
      // the program, and the school's data passed it).
      deshacer.Undo();
      return "regenerate (" + que + ") " + std::to_string(r) + ", undone";
    }
    return "regenerate (" + que + ") " + std::to_string(r);
  }

  // A generation run over the timetable as it stands, resumed after each
  // failure as the dialog's timer does.
  std::string Generar() {
    testsupport::ResetRun();
    Potencia = static_cast<uint8_t>(1 + Numero(2));
    switch (Numero(5)) {
      case 0:
        ModoGeneracion = "PonerTodas";
        testsupport::RunWithResumes(BuclePonerTodas, 5);
        return "run PonerTodas";
      case 1: {
        ModoGeneracion = "MoverEditada";
        const std::vector<int> puestos = Anillos(true);
        if (!puestos.empty()) MoverSesionEditada(Uno(puestos));
        return "run MoverEditada";
      }
      case 2: {
        ModoGeneracion = "PonerEditada";
        const std::vector<int> libres = Anillos(false);
        if (!libres.empty()) PonerSesionEditada(Uno(libres));
        return "run PonerEditada";
      }
      case 3:
        ModoGeneracion = "MoverNoCondic";
        ContiguidadMax = ContiguidadMin = 1;
        testsupport::RunWithResumes(BucleMoverNoCondic, 5);
        return "run MoverNoCondic";
      default:
        ModoGeneracion = "PonerNoColocadas";
        testsupport::RunWithResumes(BuclePonerNoColocadas, 5);
        return "run PonerNoColocadas";
    }
  }

  std::string Paso() {
    const int k = Numero(100);
    if (k < 35) return Colocar();
    if (k < 55) return Quitar();
    if (k < 60) return Fijar();
    if (k < 66) return Disgregar();
    if (k < 80) return Regenerar();
    return Generar();
  }

 private:
  Escuela& e_;
  std::mt19937 azar_;
};

class RandomSequenceTest : public ::testing::TestWithParam<FeaturesVariant> {
 protected:
  void SetUp() override {
    shell::FijarArchivoActual(folder.file("horario.DAT"));
    // As the program runs: with validation on, over schools whose data pass
    // it.
    editors::ValidacionActiva = 1;
    shell::VersionHorario = 'R';
  }
  void TearDown() override { editors::ValidacionActiva = 1; }
  testsupport::TempStartFolder folder;
  platform::ScopedRecordingUi ui;
  testsupport::RecordingSearchControl control;
  testsupport::RecordingRunView view;
};

}  // namespace

TEST_P(RandomSequenceTest, OccupancyAndCountersHoldThroughEveryStep) {
  Escuela e = Construir(GetParam());
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  testsupport::ResetRun();
  Secuencia secuencia(e, SemillaDe(GetParam()));
  // TESALUMA_PASOS_SECUENCIA, when set, for longer runs.
  const char* pasosPedidos = std::getenv("TESALUMA_PASOS_SECUENCIA");
  const int pasosTotales = pasosPedidos ? std::atoi(pasosPedidos) : PasosPorEscuela;
  int colocadosMax = 0, regeneradas = 0, corridas = 0;
  std::vector<std::string> ultimos;
  for (int paso = 0; paso < pasosTotales; ++paso) {
    const std::vector<testsupport::PlacedLesson> antes = testsupport::PlacedLessons();
    const std::string hecho = secuencia.Paso();
    ultimos.push_back(hecho);
    if (ultimos.size() > 5) ultimos.erase(ultimos.begin());
    regeneradas += hecho.rfind("regenerate", 0) == 0;
    corridas += hecho.rfind("run", 0) == 0;
    colocadosMax = std::max(colocadosMax, static_cast<int>(Anillos(true).size()));
    auto pasos = [&] {
      std::string t;
      for (const std::string& u : ultimos) t += "\n  " + u;
      return "step " + std::to_string(paso) + ", the last ones:" + t;
    };
    ASSERT_TRUE(testsupport::CheckOccupancy()) << pasos();
    ASSERT_TRUE(testsupport::CheckUseCounters()) << pasos();
    // A rebuild over changed data keeps every lesson on its line, in its
    // group and frame, or takes it off; after every step a rebuild over the
    // data as they are, and a second one over what it left, move nothing.
    if (hecho.rfind("regenerate", 0) == 0) {
      ASSERT_TRUE(testsupport::CheckOnlyKeptOrTakenOff(antes, testsupport::PlacedLessons())) << pasos();
    }
    ASSERT_TRUE(testsupport::CheckRebuildsMoveNothing(true)) << pasos();
  }
  // The sequence did fill the timetable and rebuild it many times.
  EXPECT_GT(colocadosMax, static_cast<int>(Anillos(false).size() + Anillos(true).size()) * 3 / 4);
  EXPECT_GT(regeneradas, pasosTotales / 10);
  EXPECT_GT(corridas, pasosTotales / 10);
}

INSTANTIATE_TEST_SUITE_P(Schools, RandomSequenceTest,
                         ::testing::Values(FeaturesVariant::Plain, FeaturesVariant::TwoFrames,
                                           FeaturesVariant::HalfHours),
                         [](const ::testing::TestParamInfo<FeaturesVariant>& i) {
                           return std::string(i.param == FeaturesVariant::Plain       ? "Plain"
                                              : i.param == FeaturesVariant::TwoFrames ? "TwoFrames"
                                                                                      : "HalfHours");
                         });
