// Whole generations over synthetic schools, compared with digests recorded
// from the search before its speed work. The digest covers every session's
// cell, teacher and room; with it goes the number of candidate cells the
// search evaluated. A faster search must try the same candidates in the same
// order and reach the same timetable, so both stay exactly as recorded.
//
// The schools have every group's week (nearly) full, normal and flexible
// connections, lines with the teacher "*", lines with two rooms, and
// teachers with undesired and prohibited cells in their grids and codes.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "generation/engine/advanced_search.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/ring_search.h"
#include "generation/engine/run_loops.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/autosave.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "support/digests.h"
#include "support/generation_run.h"
#include "support/occupancy_check.h"
#include "support/search_control.h"
#include "support/session_building.h"
#include "support/showcase_school.h"
#include "support/synthetic_school.h"
#include "support/temp_folder.h"

using namespace model;
using namespace generation;

namespace {

// Undesired and prohibited cells for some teachers, in their grids and in
// their day-and-hour codes, so that the preference tests have work to do.
void AddTeacherPreferences() {
  const int dosH = 2 * NumHoras;
  for (int p = 0; p < NumProfesores; ++p) {
    TRecurso& t = Profesores[p];
    if (p % 5 == 1)
      for (int k = dosH - 2; k < dosH; ++k) t.Cuadro[4 * dosH + k] = 'p';
    if (p % 7 == 3)
      for (int k = 0; k < 2; ++k) t.Cuadro[1 * dosH + k] = 'x';
    if (p % 6 == 2) {
      const char codigos[] = {'C', 'p', '0', '2', '@', 'p', static_cast<char>('0' + dosH - 2),
                              static_cast<char>('0' + dosH)};
      std::memcpy(t.CodigosPref, codigos, sizeof codigos);
    }
  }
}

// The synthetic school of about `horas` session hours, groups and teachers
// loaded to `carga` percent, its sessions made as a full run makes them.
void BuildSchool(int horas, int carga, unsigned semilla) {
  const auto forma = benchsupport::SpecForLoad(horas, carga, semilla);
  benchsupport::BuildSyntheticSchool(forma);
  benchsupport::MakeSubjectsDistinctPerGroup();
  benchsupport::AddIndeterminateTeachersAndRoomChoices(6);
  for (int p = 0; p < NumProfesores; ++p) Profesores[p].MAXHDIA = static_cast<int16_t>(forma.horas);
  AddTeacherPreferences();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
}

// Every n-th placed ring (by its anchor member) taken out; returns their
// anchors, highest first.
std::vector<int> RemoveEveryNthRing(int n) {
  std::vector<int> quitados;
  int cuenta = 0;
  for (int s = UltimaSesion; s >= 0; --s) {
    if (!LineaDeSesionValida(Sesiones[s].Linea) || Sesiones[s].Celda == NoColocada) continue;
    if (BuscarPrimerMiembro(s) != s) continue;
    if (++cuenta % n) continue;
    QuitarSesion(s);
    quitados.push_back(s);
  }
  return quitados;
}

enum class Modo {
  PonerTodas,
  PonerNoColocadas,
  PonerDesplazadas,
  PonerSesionEditada,
  MoverSesionEditada,
  MoverNoCondic,
  MoverMarcadas
};

const char* Nombre(Modo m) {
  switch (m) {
    case Modo::PonerTodas: return "PonerTodas";
    case Modo::PonerNoColocadas: return "PonerNoColocadas";
    case Modo::PonerDesplazadas: return "PonerDesplazadas";
    case Modo::PonerSesionEditada: return "PonerSesionEditada";
    case Modo::MoverSesionEditada: return "MoverSesionEditada";
    case Modo::MoverNoCondic: return "MoverNoCondic";
    case Modo::MoverMarcadas: return "MoverMarcadas";
  }
  return "";
}

struct Caso {
  int horas, carga;
  Modo modo;
  int potencia;
  uint32_t semilla;
  int avanzada;
  int condiciones;  // 1: contiguity, preferences and weighting levels on
  uint64_t digest;
  long long evaluaciones;
};

void FijarCondiciones(const Caso& c) {
  // The settings' default weights and no change viewer: other tests of the
  // program change them.
  PesoHuecos = 50;
  PesoProhib = 20;
  PesoPrefer = 10;
  PesoPonder = 5;
  PesoAlter = 50;
  OpcionMostrarCambios = 0;
  PondAltaModo = '?';
  Potencia = static_cast<uint8_t>(c.potencia);
  GenAvanzada = c.avanzada;
  if (c.condiciones) {
    ContiguidadMax = 2;
    ContiguidadMin = 0;
    PreferenciasMax = 1;
    PreferenciasMin = 0;
    AlternanciaMax = 1;
    AlternanciaMin = 0;
    PonderacionMax = 1;
    PonderacionMin = 0;
    MinSesionesProf = 1;
  }
}

class ReferenceRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::FijarArchivoActual(folder.file("horario.DAT"));
    InstalarGeneracionAvanzada();
  }
  void TearDown() override {
    ColocarAnilloAvanzado = nullptr;
    RegistrarCombinacion = nullptr;
    GenAvanzada = 0;
  }

  // Runs one case and returns the digest and the evaluations of the mode's
  // own run (the full run that prepares the other modes is not counted).
  std::pair<uint64_t, long long> Run(const Caso& c) {
    BuildSchool(c.horas, c.carga, 7);
    testsupport::ResetRun();
    FijarSemilla(c.semilla);
    if (c.modo != Modo::PonerTodas) {
      // A timetable to start from: a full run at power 1, conditions off.
      Potencia = 1;
      testsupport::RunWithResumes(BuclePonerTodas);
      testsupport::ResetRun();
      FijarSemilla(c.semilla);
    }
    FijarCondiciones(c);
    control.yields = 0;
    switch (c.modo) {
      case Modo::PonerTodas:
        testsupport::RunWithResumes(BuclePonerTodas);
        break;
      case Modo::PonerNoColocadas:
        RemoveEveryNthRing(5);
        ModoGeneracion = "PonerNoColocadas";
        testsupport::RunWithResumes(BuclePonerNoColocadas);
        break;
      case Modo::PonerDesplazadas: {
        const std::vector<int> quitados = RemoveEveryNthRing(9);
        for (size_t i = 0; i < quitados.size() && i + 1 < LongSesionesDesplazadas; ++i)
          SesionesDesplazadas[i] = quitados[i];
        ModoGeneracion = "PonerDesplazadas";
        SesionEnCurso = UltimaSesion;
        testsupport::RunWithResumes(BuclePonerDesplazadas);
        break;
      }
      case Modo::PonerSesionEditada: {
        const std::vector<int> quitados = RemoveEveryNthRing(11);
        ModoGeneracion = "PonerSesionEditada";
        for (int s : quitados) {
          EstadoGeneracion = GenEnMarcha;
          PonerSesionEditada(s);
        }
        break;
      }
      case Modo::MoverSesionEditada:
        ModoGeneracion = "MoverSesionEditada";
        for (int s = UltimaSesion; s >= 0; s -= 13)
          if (LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Celda != NoColocada) {
            EstadoGeneracion = GenEnMarcha;
            MoverSesionEditada(s);
          }
        break;
      case Modo::MoverNoCondic:
        ModoGeneracion = "MoverNoCondic";
        testsupport::RunWithResumes(BucleMoverNoCondic);
        break;
      case Modo::MoverMarcadas:
        for (int s = 0; s <= UltimaSesion; s += 4)
          if (Sesiones[s].Celda != NoColocada) Sesiones[s].Estado |= SesMarcada;
        ModoGeneracion = "MoverMarcadas";
        testsupport::RunWithResumes(BucleMoverMarcadas);
        break;
    }
    EXPECT_TRUE(testsupport::CheckOccupancy());
    return {benchsupport::HuellaSesiones(), control.yields};
  }

  testsupport::TempStartFolder folder;
  platform::ScopedRecordingUi ui;
  testsupport::RecordingSearchControl control;
  testsupport::RecordingRunView view;
};

TEST_F(ReferenceRunTest, EveryModeGivesTheRecordedTimetableAfterTheRecordedEvaluations) {
  // clang-format off
  const Caso casos[] = {
      // horas carga modo                   pot semilla adv cond digest                   evaluaciones
      {120, 97, Modo::PonerTodas,            1, 1, 0, 0, 0x6a7c93717c72514eull, 2757},
      {120, 97, Modo::PonerTodas,            2, 2, 0, 0, 0x7d4d8aaf6f3ce798ull, 14744},
      {120, 97, Modo::PonerTodas,            2, 3, 0, 1, 0x0f62c3625a136d54ull, 375523},
      {120, 97, Modo::PonerTodas,            3, 16, 0, 0, 0x240db1d7bc18a132ull, 20513},
      {120, 97, Modo::PonerTodas,            4, 4, 0, 0, 0x09d4bfa2058523aaull, 31308},
      {160, 100, Modo::PonerTodas,           3, 5, 0, 0, 0xf530e82ec0e6d801ull, 482601},
      {120, 97, Modo::PonerTodas,            2, 6, 1, 0, 0x2612e361d62b1302ull, 168892},
      {120, 97, Modo::PonerNoColocadas,      3, 7, 0, 1, 0x7ceb6a7e3dc14461ull, 40678},
      {120, 97, Modo::PonerNoColocadas,      2, 8, 1, 0, 0xdd40118ab6bebaf0ull, 22787},
      {120, 97, Modo::PonerDesplazadas,      3, 9, 0, 0, 0xb2b889b99605110cull, 62},
      {120, 97, Modo::PonerSesionEditada,    4, 10, 0, 1, 0x8239bcba951b7a0aull, 129},
      {120, 97, Modo::MoverSesionEditada,    3, 11, 0, 1, 0x054d116556c64fbdull, 33922},
      {120, 97, Modo::MoverSesionEditada,    2, 12, 1, 0, 0x2e54a2edcd3b74d2ull, 11374},
      {120, 97, Modo::MoverNoCondic,         3, 13, 0, 1, 0xb0aed8d59ab9129aull, 157141},
      {120, 97, Modo::MoverMarcadas,         3, 14, 0, 0, 0xabc3cc538ace4311ull, 4472},
      {120, 97, Modo::MoverMarcadas,         1, 15, 1, 0, 0x45f9201de50887aaull, 1004},
  };
  // clang-format on
  for (const Caso& c : casos) {
    const std::string nombre = std::string(Nombre(c.modo)) + " power " + std::to_string(c.potencia) + " seed " +
                               std::to_string(c.semilla) + (c.avanzada ? " advanced" : "") +
                               (c.condiciones ? " with conditions" : "");
    SCOPED_TRACE(nombre);
    const auto [digest, evaluaciones] = Run(c);
    char fila[64];
    std::snprintf(fila, sizeof fila, "0x%016" PRIx64 "ull, %lld", digest, evaluaciones);
    EXPECT_EQ(c.digest, digest) << "got " << fila;
    EXPECT_EQ(c.evaluaciones, evaluaciones) << "got " << fila;
  }
}

// The shapes of the benchmarks' schools, small enough for a test, and the
// schools the program's own examples hold: a full run on each, seeded,
// compared with what the search gave before its per-ring sweeps over the
// whole school were taken away. The run must try the same candidates, reach
// the same timetable and save the same bytes.
struct CasoEscuela {
  const char* nombre;
  std::function<void()> construir;  // the school with its sessions made
  int potencia;
  uint32_t semilla;
  int condiciones;
  uint64_t digest;
  long long evaluaciones;
  uint64_t archivo;
};

// A synthetic school of that shape with one subject per group and every
// teacher allowed the whole day, as the search benchmarks build it; with
// extras, the "*" lines and two-room lines of the whole-run benchmark; with
// medias, its sessions made in half-hour mode.
std::function<void()> Sintetica(benchsupport::SyntheticSchoolSpec forma, bool extras = false, bool medias = false) {
  return [=] {
    benchsupport::BuildSyntheticSchool(forma);
    benchsupport::MakeSubjectsDistinctPerGroup();
    if (extras) benchsupport::AddIndeterminateTeachersAndRoomChoices(25);
    for (int p = 0; p < NumProfesores; ++p) Profesores[p].MAXHDIA = static_cast<int16_t>(forma.horas);
    MediasHoras = medias ? 1 : 0;
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  };
}

benchsupport::SyntheticSchoolSpec Forma(benchsupport::SyntheticSchoolSpec forma,
                                        const std::function<void(benchsupport::SyntheticSchoolSpec&)>& cambio) {
  cambio(forma);
  return forma;
}

TEST_F(ReferenceRunTest, BenchmarkSchoolsAndExamplesGiveTheRecordedTimetablesAndFiles) {
  using benchsupport::SpecForLines;
  using benchsupport::SpecForLoad;
  auto dosMarcos = [](benchsupport::SyntheticSchoolSpec& f) {
    f.dosMarcos = true;
    f.aulasDobles = 4;
  };
  auto dobles = [](benchsupport::SyntheticSchoolSpec& f) {
    f.sesionesDobles = true;
    f.horasProfesor = 34;
  };
  // The document our writer wrote for the tiny school; the run's backup
  // copy goes beside the temporary document, never into the fixtures.
  auto abrirEjemplo = [this] {
    const std::string ruta = std::string(TESALUMA_FIXTURES) + "/documents/tiny_written.DAT";
    std::string motivo;
    ASSERT_EQ(1, shell::LeerHorario(ruta.c_str(), &motivo)) << motivo;
    shell::FijarArchivoActual(folder.file("horario.DAT"));
  };
  auto documento = [] { ASSERT_EQ(1, testsupport::BuildSessionsFromLines()); };
  auto escaparate = [] {
    testsupport::BuildShowcaseSchool();
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  };
  // clang-format off
  const CasoEscuela casos[] = {
      // nombre, school, power, seed, conditions, digest, evaluations, file
      {"search, 300 h at 90%", Sintetica(SpecForLoad(300, 90)), 3, 21, 0, 0xc59eda8e5f714a86ull, 31171, 0x6b3ad32cd4bd2da2ull},
      {"whole run, 300 h at 85% with * and two rooms", Sintetica(SpecForLoad(300, 85), true), 3, 22, 1, 0xd3a1cabfe1231777ull, 481762, 0x8f2fb09ed5d8d6a9ull},
      {"frames, 250 h at 95%, one frame", Sintetica(Forma(SpecForLoad(250, 95), [](auto& f) { f.aulasDobles = 4; })), 3, 23, 0, 0xb2c67c763d6f3e6bull, 37798, 0xb970803e308d090full},
      {"frames, 250 h at 90%, two frames", Sintetica(Forma(SpecForLoad(250, 90), dosMarcos)), 3, 24, 0, 0x3d306030ec9edcc9ull, 690396, 0x3710c2411189bb06ull},
      {"full-class, 200 h at 100%", Sintetica(Forma(SpecForLoad(200, 100), dobles)), 3, 25, 0, 0x6f25e044988500b9ull, 383291, 0xde13a165358a8808ull},
      {"per candidate, 600 lines at 80%", Sintetica(SpecForLines(600, 80)), 3, 26, 0, 0x5c19ed804a87048full, 40261, 0xc2e6c2c0df656396ull},
      {"per candidate, 300 lines at 70%, half hours in two frames", Sintetica(Forma(SpecForLines(300, 70), dosMarcos), false, true), 3, 27, 1, 0x803fc6723cf03c13ull, 749890, 0xdae21472f572e1caull},
      {"showcase school", escaparate, 3, 28, 1, 0x4e08aab4d4d279ebull, 13349, 0x1f9c987e24c4ab04ull},
      {"written document", documento, 3, 29, 0, 0xa3d6b7697cba6528ull, 191, 0x4c7bffc58dc388eeull},
  };
  // clang-format on
  for (const CasoEscuela& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Every case starts from the same opened document, so that whatever a
    // file holds besides the school (options, period tables, view settings)
    // is the same whichever case ran before.
    abrirEjemplo();
    if (HasFatalFailure()) return;
    c.construir();
    if (HasFatalFailure()) return;
    testsupport::ResetRun();
    FijarSemilla(c.semilla);
    FijarCondiciones(Caso{0, 0, Modo::PonerTodas, c.potencia, c.semilla, 0, c.condiciones, 0, 0});
    control.yields = 0;
    testsupport::RunWithResumes(BuclePonerTodas);
    EXPECT_TRUE(testsupport::CheckOccupancy());
    const uint64_t digest = benchsupport::HuellaSesiones(), archivo = benchsupport::HuellaArchivo();
    char fila[96];
    std::snprintf(fila, sizeof fila, "0x%016" PRIx64 "ull, %d, 0x%016" PRIx64 "ull", digest, control.yields, archivo);
    EXPECT_EQ(c.digest, digest) << "got " << fila;
    EXPECT_EQ(c.evaluaciones, control.yields) << "got " << fila;
    EXPECT_EQ(c.archivo, archivo) << "got " << fila;
  }
}

}  // namespace
