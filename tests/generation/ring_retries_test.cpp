// Placing a ring for the run loops: the teacher alternatives of a line with
// the indeterminate teacher "*", and the other arrangements of a flexible
// connection.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "generation/engine/teacher_retries.h"
#include "model/connection_layout.h"
#include "model/lookups.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_state.h"
#include "support/generation_run.h"
#include "support/occupancy_check.h"
#include "support/search_control.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

using namespace model;
using namespace generation;
using testsupport::CheckOccupancy;

namespace {

// Group 1A, three days of one hour, MUS 1A with "*" in three one-hour sessions,
// the teacher-subject row MUS ESO 1 with PR1 and PR2 (one group each).
struct Musica {
  int pr1, pr2, fila;
  std::vector<int> anillos;  // top-down
};
Musica BuildMusica() {
  testsupport::ResetModel();
  NumDias = 3;
  NumHoras = 1;
  CalcularTramos();
  testsupport::AddSubjectName("MUS");
  Musica m{};
  m.pr1 = testsupport::AddTeacher("PR1");
  m.pr2 = testsupport::AddTeacher("PR2");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddRoom("A1");
  testsupport::AddLine({.asig = "MUS", .grupo = "1A", .prof = "*", .aulas = {"A1"}, .nhoras = "3", .sesi = "111"});
  m.fila = testsupport::AddTeacherSubjectRow("MUS", "ESO", "1", {{"PR1", 1}, {"PR2", 1}});
  EXPECT_EQ(1, testsupport::BuildSessionsFromLines());
  testsupport::ResetRun();
  for (int i = UltimaSesion; i >= 0; i = SaltarAnillo(i)) m.anillos.push_back(i);
  return m;
}

void Prohibir(TRecurso& r, std::initializer_list<int> dias) {
  for (int d : dias)
    for (int c = d * 2; c < d * 2 + 2; ++c) r.Cuadro[c] = 'z';
}

class RetriesTest : public ::testing::Test {
 protected:
  platform::ScopedRecordingUi ui;
  testsupport::RecordingSearchControl control;
  testsupport::RecordingRunView view;
};

}  // namespace

TEST_F(RetriesTest, AlternativesTryEachTeacherOfTheRowInTurn) {
  Musica m = BuildMusica();
  ASSERT_EQ(3u, m.anillos.size());
  const int s = m.anillos[0];
  auto todas = [&](int profe) {
    for (int a : m.anillos) EXPECT_EQ(profe, Sesiones[a].ProfesorElegido);
  };
  auto devolver = [&] {
    for (auto& u : AsigProfs[m.fila].Usos) u = 0;
  };
  EXPECT_EQ(1, AsignarProfesoresIndeterminados(s, 0));
  todas(m.pr1);
  EXPECT_EQ(1, AsigProfs[m.fila].Usos[0]);
  devolver();
  EXPECT_EQ(1, AsignarProfesoresIndeterminados(s, 1));
  todas(m.pr2);
  EXPECT_EQ(1, AsigProfs[m.fila].Usos[1]);
  devolver();
  EXPECT_EQ(0, AsignarProfesoresIndeterminados(s, 2));
  // A teacher whose groups are all taken is not usable.
  devolver();
  AsigProfs[m.fila].Usos[0] = 1;
  EXPECT_EQ(1, AsignarProfesoresIndeterminados(s, 0));
  todas(m.pr2);
  EXPECT_EQ(0, AsignarProfesoresIndeterminados(s, 1));
}

TEST_F(RetriesTest, PlacedSessionsKeepTheTeacherWhoseCellsTheyHold) {
  // The first ring of the line is placed with PR1, who takes no other group;
  // choosing for the others gives them PR2 and leaves the placed one alone.
  Musica m = BuildMusica();
  Sesiones[m.anillos[0]].ProfesorElegido = m.pr1;
  ColocarSesion(m.anillos[0], 0);
  AsigProfs[m.fila].Usos[0] = 1;
  EXPECT_EQ(1, AsignarProfesoresIndeterminados(m.anillos[1], 0));
  EXPECT_EQ(m.pr1, Sesiones[m.anillos[0]].ProfesorElegido);
  EXPECT_EQ(m.pr2, Sesiones[m.anillos[1]].ProfesorElegido);
  EXPECT_EQ(m.pr2, Sesiones[m.anillos[2]].ProfesorElegido);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(RetriesTest, LineTakesTheFirstTeacherThatPlacesAllItsRings) {
  testsupport::TempStartFolder folder;
  shell::FijarArchivoActual(folder.file("horario.DAT"));
  Musica m = BuildMusica();
  Prohibir(Profesores[m.pr1], {0, 1, 2});
  EXPECT_EQ(1, ColocarAnillo(m.anillos[0], -1));
  // The rings of the line that follow are placed in the same call (the last
  // one of the table is left to the loop); the loop goes on below them.
  for (int s : {m.anillos[0], m.anillos[1]}) {
    EXPECT_NE(NoColocada, Sesiones[s].Celda);
    EXPECT_EQ(m.pr2, Sesiones[s].ProfesorElegido);
  }
  EXPECT_EQ(m.anillos[2], SaltarAnillo(SesionEnCurso));
  EXPECT_EQ(0, AsigProfs[m.fila].Usos[0]);
  EXPECT_EQ(1, AsigProfs[m.fila].Usos[1]);
  EXPECT_TRUE(CheckOccupancy());

  // A full run places the whole line with PR2.
  BuildMusica();
  Prohibir(Profesores[m.pr1], {0, 1, 2});
  BuclePonerTodas();
  EXPECT_EQ(0, ContarNoColocadas());
  for (int s : m.anillos) EXPECT_EQ(m.pr2, Sesiones[s].ProfesorElegido);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(RetriesTest, NoTeacherPlacesTheWholeLineSoTheBestAlternativeIsPlacedAgain) {
  Musica m = BuildMusica();
  Prohibir(Profesores[m.pr1], {1, 2});     // PR1 can give one session
  Prohibir(Profesores[m.pr2], {0, 1, 2});  // PR2 none
  EXPECT_EQ(0, ColocarAnillo(m.anillos[0], -1));
  EXPECT_EQ(GenParar, EstadoGeneracion);
  EXPECT_EQ(0, Sesiones[m.anillos[0]].Celda);
  EXPECT_EQ(m.pr1, Sesiones[m.anillos[0]].ProfesorElegido);
  EXPECT_EQ(NoColocada, Sesiones[m.anillos[1]].Celda);
  EXPECT_EQ(NoColocada, Sesiones[m.anillos[2]].Celda);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(RetriesTest, ALineGivesItsTeacherBackOnceWhateverItsRings) {
  // One day of four hours; PR1 may take two groups. MUS 1B is placed with
  // PR1 first; MUS 1A (rings of two hours and of one) can place only its
  // one-hour ring, whose ring of two hours then fails with PR1 in each
  // phase. Afterwards PR1 teaches both lines and is full: MUS 1C gets no
  // teacher.
  testsupport::ResetModel();
  NumDias = 1;
  NumHoras = 4;
  CalcularTramos();
  testsupport::AddSubjectName("MUS");
  const int pr1 = testsupport::AddTeacher("PR1");
  for (const char* g : {"1A", "1B", "1C"}) {
    testsupport::AddGroup(g, "ESO", "1", g + 1);
    testsupport::AddRoom((std::string("A") + g).c_str());
  }
  const int fila = testsupport::AddTeacherSubjectRow("MUS", "ESO", "1", {{"PR1", 2}});
  const int b = testsupport::AddLine({.asig = "MUS", .grupo = "1B", .prof = "*", .aulas = {"A1B"}, .nhoras = "1", .sesi = "1"});
  const int a = testsupport::AddLine({.asig = "MUS", .grupo = "1A", .prof = "*", .aulas = {"A1A"}, .nhoras = "3", .sesi = "21"});
  const int c = testsupport::AddLine({.asig = "MUS", .grupo = "1C", .prof = "*", .aulas = {"A1C"}, .nhoras = "1", .sesi = "1"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  testsupport::ResetRun();
  auto anillo = [](int linea, int longitud) {
    for (int s = UltimaSesion; s >= 0; --s)
      if (Sesiones[s].Linea == linea && Sesiones[s].NumPartes == longitud) return s;
    return -1;
  };
  ASSERT_EQ(1, ColocarAnillo(anillo(b, 1), -1));
  EXPECT_EQ(1, AsigProfs[fila].Usos[0]);

  const int una = anillo(a, 1), dos = anillo(a, 2);
  ASSERT_GT(una, dos);  // the loop meets the one-hour ring first
  EstadoGeneracion = GenEnMarcha;
  EXPECT_EQ(0, ColocarAnillo(una, -1));
  EXPECT_NE(NoColocada, Sesiones[una].Celda);
  EXPECT_EQ(NoColocada, Sesiones[dos].Celda);
  EXPECT_EQ(pr1, Sesiones[una].ProfesorElegido);
  EXPECT_EQ(2, AsigProfs[fila].Usos[0]);
  EXPECT_TRUE(testsupport::CheckUseCounters());

  EstadoGeneracion = GenEnMarcha;
  ColocarAnillo(anillo(c, 1), -1);
  EXPECT_NE(pr1, Sesiones[anillo(c, 1)].ProfesorElegido);
  EXPECT_EQ(2, AsigProfs[fila].Usos[0]);
  EXPECT_TRUE(testsupport::CheckUseCounters());
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(RetriesTest, EquivalentPlacedRingLendsItsTeacher) {
  Musica m = BuildMusica();
  ASSERT_EQ(1, ColocarAnillo(m.anillos[0], -1));
  // Take the second ring out: placing it again takes the first one's teacher.
  const int profe = Sesiones[m.anillos[0]].ProfesorElegido;
  QuitarSesion(m.anillos[1]);
  Sesiones[m.anillos[1]].ProfesorElegido = SinValor;
  EXPECT_EQ(1, ColocarAnillo(m.anillos[1], -1));
  EXPECT_EQ(profe, Sesiones[m.anillos[1]].ProfesorElegido);
  EXPECT_TRUE(CheckOccupancy());
}

namespace {
// The flexible connection's sessions: (line, ordinal, cell) of the placed ones.
std::set<std::tuple<int, int, int>> Colocadas(int c) {
  std::set<std::tuple<int, int, int>> r;
  for (int i = 0; i <= UltimaSesion; ++i)
    if (Sesiones[i].NConFlex == c && Sesiones[i].Celda != NoColocada)
      r.insert({Sesiones[i].Linea, Sesiones[i].Ordinal, Sesiones[i].Celda});
  return r;
}

// Flexible connection 3 of BuildRotatableConnectionSchool with its
// sessions. Returns the connection's rings, top-down.
std::vector<int> BuildConexion3() {
  testsupport::BuildRotatableConnectionSchool();
  EXPECT_EQ(1, testsupport::BuildSessionsFromLines());
  testsupport::ResetRun();
  std::vector<int> anillos;
  for (int i = UltimaSesion; i >= 0; i = SaltarAnillo(i))
    if (Sesiones[i].NConFlex == 3) anillos.push_back(i);
  return anillos;
}
}  // namespace

TEST_F(RetriesTest, RearrangingAFlexibleConnectionKeepsItsPlacedRingsWhereTheyAre) {
  const std::vector<int> anillos = BuildConexion3();
  ASSERT_EQ(3u, anillos.size());
  // The upper ring is placed, the lower one is the ring that failed.
  ASSERT_EQ(1, ColocarAnillo(anillos[0], -1));
  const auto antes = Colocadas(3);
  ASSERT_FALSE(antes.empty());
  const int s = anillos[1];
  int cambios = 0;
  for (int& p : PosicionesDistribucion) p = 0;
  for (int vez = 0; vez < 4; ++vez) {
    cambios += RedistribuirConexionFlexible(s);
    EXPECT_TRUE(CheckOccupancy());
    EXPECT_EQ(antes, Colocadas(3));
  }
  EXPECT_GE(cambios, 1);
  // The ring of s is still a ring of the connection that can be placed.
  EXPECT_EQ(1, ColocarAnillo(s, -1));
  EXPECT_NE(NoColocada, Sesiones[s].Celda);
  EXPECT_TRUE(CheckOccupancy());

  // Outside a full run, and for a layout the user fixed, nothing moves.
  ModoGeneracion = "PonerNoColocadas";
  EXPECT_EQ(0, RedistribuirConexionFlexible(s));
  ModoGeneracion = "PonerTodas";
  Conexiones[3].Tipo = 2;
  EXPECT_EQ(0, RedistribuirConexionFlexible(s));
}

TEST_F(RetriesTest, FlexibleRingThatFitsNowhereFailsAfterTheArrangementsRunOut) {
  testsupport::TempStartFolder folder;
  const auto school = testsupport::BuildFeaturesSchool();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  testsupport::ResetRun();
  // The flexible lines' teachers can teach nowhere.
  for (int p : {0, 1})
    for (int k = 0; k < CeldasPorCapa; ++k) Profesores[p].Cuadro[k] = 'z';
  int s = -1;
  for (int i = UltimaSesion; i >= 0 && s < 0; i = SaltarAnillo(i))
    if (Sesiones[i].NConFlex == school.conexionFlexible) s = i;
  ASSERT_GE(s, 0);
  struct Cuenta : testsupport::RecordingRunView {
    int reintentos = 0;
    void AspectoEnMarcha() override { ++reintentos; }
  } cuenta;
  EXPECT_EQ(0, ColocarAnillo(s, -1));
  EXPECT_EQ(GenParar, EstadoGeneracion);
  EXPECT_GE(cuenta.reintentos, 1);
  EXPECT_LE(cuenta.reintentos, 1 + IntentosRedistribucion * 10);
  EXPECT_TRUE(CheckOccupancy());
}

// A ring that no arrangement of its flexible connection lets place fails and
// leaves the connection as it found it, every cell of its grid and every
// record alike: the next rebuild lays the sessions out from that grid. (The
// two frames' TEC lines share no column arrangement but the one they have.)
TEST_F(RetriesTest, AFlexibleRingThatFailsLeavesItsConnectionAsItFoundIt) {
  testsupport::TempStartFolder folder;
  const auto school = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  testsupport::ResetRun();
  const int c = school.conexionFlexible;
  auto conexion = [c] {
    std::vector<std::tuple<int, int, int, int, int, int>> v;
    const TConexion& x = Conexiones[c];
    for (int i = 0; i < (x.Filas + 1) * x.Columnas; ++i) {
      const TCeldaConexion& k = x.Rejilla[i];
      v.push_back({k.Linea, k.Ordinal, k.NumPartes, k.DesplBloque, k.ValorTrabajo, k.Sesion});
    }
    for (int i = 0; i <= UltimaSesion; ++i)
      if (Sesiones[i].NConFlex == c)
        v.push_back({i, Sesiones[i].Linea, Sesiones[i].FilaConexion, Sesiones[i].ColumnaConexion,
                     Sesiones[i].Siguiente, Sesiones[i].Celda});
    return v;
  };
  // The flexible lines' teachers can teach nowhere.
  for (int p : {0, 1})
    for (int k = 0; k < CeldasPorCapa; ++k) Profesores[p].Cuadro[k] = 'z';
  int s = -1;
  for (int i = UltimaSesion; i >= 0 && s < 0; i = SaltarAnillo(i))
    if (Sesiones[i].NConFlex == c) s = i;
  ASSERT_GE(s, 0);
  const auto antes = conexion();
  EXPECT_EQ(0, ColocarAnillo(s, -1));
  EXPECT_EQ(antes, conexion());
  EXPECT_TRUE(CheckOccupancy());
}
