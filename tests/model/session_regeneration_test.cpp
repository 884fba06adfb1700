// Rebuilding the sessions after data changes: placements carried over,
// clashes removed with a warning, and a failed rebuild that keeps the old
// timetable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "database/core/error_table.h"
#include "editors/core/data_validation.h"
#include "model/data_check.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/room_candidates.h"
#include "model/session_regeneration.h"
#include "model/session_text.h"
#include "model/solution_canonical.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "support/connection_grids.h"
#include "support/frame_rooms.h"
#include "support/occupancy_check.h"
#include "support/rebuild_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/typed_lines.h"

using namespace model;

namespace {

std::vector<std::pair<int, int>> Celdas() {
  std::vector<std::pair<int, int>> v;
  for (int s = 0; s <= UltimaSesion; ++s) v.push_back({Sesiones[s].Linea, Sesiones[s].Celda});
  return v;
}

// The cells each line covers: what the views show.
std::vector<std::pair<int, int>> CeldasCubiertas() {
  std::vector<std::pair<int, int>> v;
  for (int s = 0; s <= UltimaSesion; ++s)
    for (int j = 0; Sesiones[s].Celda >= 0 && j < Sesiones[s].Longitud; ++j)
      v.push_back({Sesiones[s].Linea, Sesiones[s].Celda + j});
  std::sort(v.begin(), v.end());
  return v;
}

// Half hours switched on as the general parameters' OK step does it; then
// the rebuild the next generation or view makes. Every line keeps the cells
// it covered, with no warning; a second rebuild changes nothing.
void MediasHorasSinPerderColocaciones(platform::RecordingUi& ui, size_t sesionesMedias) {
  const auto antes = CeldasCubiertas();
  shell::TEntradasParametros e = shell::LeerParametros();
  e.MediasHoras = true;
  ASSERT_EQ(shell::ResultadoOK, shell::AceptarParametros(e));
  ASSERT_EQ(1, MediasHoras);
  EXPECT_EQ(antes, CeldasCubiertas());  // as the switch shows them
  ui.boxes.clear();
  ASSERT_EQ(1, RegenerarSesiones());
  if (sesionesMedias) EXPECT_EQ(sesionesMedias, static_cast<size_t>(UltimaSesion + 1));
  for (int s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(1, Sesiones[s].Longitud) << s;
  EXPECT_EQ(antes, CeldasCubiertas());
  EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
  EXPECT_TRUE(testsupport::CheckOccupancy());
  const auto medias = Celdas();
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_EQ(medias, Celdas());
  EXPECT_TRUE(ui.boxes.empty());
}

// An indeterminate teacher is placed only with a chosen teacher.
void ChooseTeachers() {
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Profesor == Variable) Sesiones[s].ProfesorElegido = 0;
}

// The features school in whole hours, its indeterminate teachers chosen and
// its rings placed where they fit.
void ColocarEscuelaDeRasgos() {
  testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::Plain);
  testsupport::FillDefaultPeriods();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ChooseTeachers();
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
  HaySolucion = 1;
}

class RegenerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editors::ValidacionActiva = 0;
    shell::VersionHorario = 'K';
    shell::SesionesActualizadas = 0;
  }
  void TearDown() override { editors::ValidacionActiva = 1; }
  platform::ScopedRecordingUi ui;
};

}  // namespace

TEST_F(RegenerationTest, UnchangedDataKeepsEveryCellWithoutAMessage) {
  // (With two frames the placement helper may leave a teacher in both
  // frames at once, which regeneration rightly takes off.) The columns of
  // the flexible connection are alike but for their grid cell: with the
  // first one taken off by hand, each still keeps its own placement.
  for (auto variante : {testsupport::FeaturesVariant::Plain, testsupport::FeaturesVariant::HalfHours})
    for (bool columnaQuitada : {false, true}) {
      SCOPED_TRACE(columnaQuitada ? "flexible column 0 taken off" : "everything placed");
      const testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool(variante);
      ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
      ChooseTeachers();
      ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
      Sesiones[UltimaSesion].Estado = SesFija;
      int columnas[2] = {-1, -1};
      for (int s = 0; s <= UltimaSesion; ++s)
        if (Sesiones[s].NConFlex == f.conexionFlexible && Sesiones[s].Celda >= 0 && Sesiones[s].ColumnaConexion < 2)
          columnas[Sesiones[s].ColumnaConexion] = s;
      ASSERT_GE(columnas[0], 0);
      ASSERT_GE(columnas[1], 0);
      if (columnaQuitada) QuitarSesion(columnas[0]);
      const auto antes = Celdas();
      const int ultima = UltimaSesion;
      ui->boxes.clear();
      shell::VersionHorario = 'H';
      SolucionModificada = 0;  // as saved
      ASSERT_EQ(1, RegenerarSesiones());
      EXPECT_EQ(ultima, UltimaSesion);
      EXPECT_EQ(antes, Celdas());
      // Every session came back as it was: the solution is not modified.
      EXPECT_EQ(0, SolucionModificada);
      EXPECT_EQ(SesFija, Sesiones[UltimaSesion].Estado);
      EXPECT_TRUE(ui->boxes.empty());
      EXPECT_TRUE(testsupport::CheckOccupancy());
      EXPECT_EQ(1, shell::SesionesActualizadas);
      EXPECT_EQ('K', shell::VersionHorario);
      EXPECT_EQ(1, HacerComprobaciones);
    }
}

TEST_F(RegenerationTest, ATeacherOrRoomChangeRemovesTheLaterClashingRing) {
  auto profesor = [](int b) {
    std::strcpy(LineasAsig[b].PROF, "P1");
    LineasAsig[b].IndProfesor = 0;
  };
  auto aula = [](int b) {
    std::strcpy(LineasAsig[b].AULA[0], "R1");
    LineasAsig[b].IndAula = 0;
  };
  struct Caso {
    const char* que;
    const char* horas;  // B's hours, in one session
    int celda;          // where B's ring starts
    void (*cambiar)(int linea);
  } casos[] = {
      // B's teacher becomes P1: its ring still matches by subject and group
      // and takes cell 4, where P1 already teaches A.
      {"teacher", "1", 4, profesor},
      // B's room becomes R1, which takes one ring and already holds A's.
      {"room", "1", 4, aula},
      // The same when B's second hour meets A.
      {"room, second hour", "2", 2, aula},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    testsupport::ResetModel();
    testsupport::AddSubjectName("A");
    testsupport::AddSubjectName("B");
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddGroup("1B", "ESO", "1", "B");
    testsupport::AddTeacher("P1");
    testsupport::AddTeacher("P2");
    testsupport::AddRoom("R1");
    testsupport::AddRoom("R2");
    testsupport::AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .aulas = {"R1"}, .nhoras = "1", .sesi = "1"});
    int b = testsupport::AddLine(
        {.asig = "B", .grupo = "1B", .prof = "P2", .aulas = {"R2"}, .nhoras = c.horas, .sesi = c.horas});
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    ASSERT_EQ(b, Sesiones[UltimaSesion].Linea);
    ColocarSesion(0, 4);
    ColocarSesion(1, c.celda);
    ASSERT_TRUE(testsupport::CheckOccupancy());
    c.cambiar(b);
    ui->boxes.clear();
    SolucionModificada = 0;
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_EQ(1, SolucionModificada);
    EXPECT_EQ(4, Sesiones[0].Celda);
    for (int s = 1; s <= UltimaSesion; ++s) EXPECT_EQ(NoColocada, Sesiones[s].Celda);
    EXPECT_TRUE(testsupport::CheckOccupancy());
    ASSERT_EQ(1u, ui->boxes.size());
    EXPECT_EQ(0u, ui->boxes[0].text.find("Se han quitado algunas sesiones"));
    EXPECT_EQ(platform::MessageIcon::Exclamation, ui->boxes[0].icon);
  }
}

// A line given another teacher keeps its placed lesson on its own sessions,
// in its group and time frame, and a second rebuild moves nothing. Another
// line of the same subject, for another group and with a free session
// earlier in the table, took the lesson when only the subject was shared
// (the match in some keys): in the other time frame too when the lesson had
// been split (a split member's frame was not compared), and the next
// rebuild gave it back.
TEST_F(RegenerationTest, ALineGivenAnotherTeacherKeepsItsLessonInItsGroupAndFrame) {
  for (const bool dosMarcos : {false, true})
    for (const bool partida : {false, true}) {
      SCOPED_TRACE(std::string(dosMarcos ? "1B in frame 1" : "one frame") + (partida ? ", the lesson split" : ""));
      testsupport::ResetModel();
      testsupport::AddSubjectName("ING");
      testsupport::AddGroup("1A", "ESO", "1", "A");
      testsupport::AddGroup("1B", "ESO", "1", "B", dosMarcos ? 1 : 0);
      for (const char* p : {"P1", "P2", "P3"}) testsupport::AddTeacher(p);
      testsupport::AddRoom("R1");
      testsupport::AddRoom("R2");
      if (dosMarcos) {
        DosMarcos = 1;
        testsupport::FillDefaultPeriods();
      }
      const int a =
          testsupport::AddLine({.asig = "ING", .grupo = "1A", .prof = "P1", .aulas = {"R1"}, .nhoras = "2", .sesi = "2"});
      const int b =
          testsupport::AddLine({.asig = "ING", .grupo = "1B", .prof = "P2", .aulas = {"R2"}, .nhoras = "2", .sesi = "2"});
      ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
      ASSERT_EQ(3, UltimaSesion);
      ASSERT_EQ(a, Sesiones[0].Linea) << "the other line's free session comes first";
      const int leccion = 2;
      ASSERT_EQ(b, Sesiones[leccion].Linea);
      if (partida) DisgregarSesion(leccion);
      ColocarSesion(leccion, 4);
      ASSERT_EQ(4, Sesiones[leccion].Celda);
      HaySolucion = 1;
      auto colocadas = [] {
        std::vector<std::string> v;
        for (int s = 0; s <= UltimaSesion; ++s)
          if (Sesiones[s].Celda >= 0)
            v.push_back("line " + std::to_string(Sesiones[s].Linea) + " group " +
                        std::to_string(ObtenerGrupoSesion(Sesiones[s])) + " frame " +
                        std::to_string(Sesiones[s].Marco) + " @" + std::to_string(Sesiones[s].Celda));
        std::sort(v.begin(), v.end());
        return v;
      };
      const auto antes = colocadas();
      std::strcpy(LineasAsig[b].PROF, "P3");
      LineasAsig[b].IndProfesor = 2;
      ui->boxes.clear();
      ASSERT_EQ(1, RegenerarSesiones());
      EXPECT_EQ(antes, colocadas());
      ASSERT_EQ(1, RegenerarSesiones());
      EXPECT_EQ(antes, colocadas()) << "the second rebuild";
      EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
      EXPECT_TRUE(testsupport::CheckOccupancy());
      DosMarcos = 0;
    }
}

TEST_F(RegenerationTest, EveryRingClashingWithOneRingIsTakenOff) {
  // Three two-hour rings: E at cells 4-7 in R1; X (2-5) and Y (6-9) move
  // into R1, which takes one ring: X meets E's first hour, Y its second.
  testsupport::ResetModel();
  for (const char* x : {"E", "X", "Y"}) {
    testsupport::AddSubjectName(x);
    testsupport::AddGroup((std::string("1") + x).c_str(), "ESO", "1", x);
    testsupport::AddTeacher((std::string("P") + x).c_str());
    testsupport::AddRoom((std::string("R") + x).c_str());
    const std::string g = std::string("1") + x, p = std::string("P") + x, a = std::string("R") + x;
    testsupport::AddLine({.asig = x, .grupo = g.c_str(), .prof = p.c_str(), .aulas = {a.c_str()}, .nhoras = "2", .sesi = "2"});
  }
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_EQ(5, UltimaSesion);
  ASSERT_EQ(0, Sesiones[0].Linea);
  ColocarSesion(0, 4);
  ColocarSesion(2, 2);
  ColocarSesion(4, 6);
  ASSERT_TRUE(testsupport::CheckOccupancy());
  for (int l : {1, 2}) {
    std::strcpy(LineasAsig[l].AULA[0], "RE");
    LineasAsig[l].IndAula = 0;
  }
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_EQ(4, Sesiones[0].Celda);
  for (int s = 2; s <= 5; ++s) EXPECT_EQ(NoColocada, Sesiones[s].Celda) << s;
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(RegenerationTest, AFlexibleRingWhoseRoomClosedIsTakenOffWithTwoFrames) {
  // The flexible connection's rings get their old records back after the
  // clashes are resolved; one whose room is now closed at its cells (with
  // two frames a closed room takes nobody) must not stay placed.
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ChooseTeachers();
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
  int flexible = -1;
  for (int s = 0; s <= UltimaSesion && flexible < 0; ++s)
    if (Sesiones[s].NConFlex == f.conexionFlexible && Sesiones[s].Celda >= 0) flexible = s;
  ASSERT_GE(flexible, 0);
  const int celda = Sesiones[flexible].Celda;
  const int aula = ObtenerAulaSesion(Sesiones[flexible]);
  ASSERT_GE(aula, 0);
  Aulas[aula].Cuadro[celda] = Aulas[aula].Cuadro[celda + 1] = 'z';
  ASSERT_EQ(1, RegenerarSesiones());
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == Sesiones[flexible].Linea) EXPECT_NE(celda, Sesiones[s].Celda) << s;
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(RegenerationTest, AFlexibleRecordKeepsTheLineOfItsOwnConnection) {
  // Two flexible connections each hold a line of TEC for 1A with PR1, one
  // in A1, the other in LAB. A flexible record gets its old record back
  // after the clashes are resolved, with its line: that of its own
  // connection, and the room of that line.
  testsupport::ResetModel();
  testsupport::AddSubjectName("TEC");
  testsupport::AddTeacher("PR1");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddRoom("A1");
  testsupport::AddRoom("LAB");
  for (auto [conexion, aula] : {std::pair{3, "A1"}, std::pair{4, "LAB"}})
    testsupport::AddLine({.asig = "TEC", .grupo = "1A", .prof = "PR1", .aulas = {aula}, .nhoras = "1", .sesi = "1",
                          .nconflex = conexion, .nivelcon = 1, .sesicon = "1"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_EQ(2, testsupport::PlaceRingsWhereTheyFit());
  const auto antes = Celdas();
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez == 1 ? "first rebuild" : "second rebuild");
    ASSERT_EQ(1, RegenerarSesiones());
    int colocadas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (x.Celda < 0) continue;
      ++colocadas;
      ASSERT_TRUE(LineaDeSesionValida(x.Linea)) << s;
      EXPECT_EQ(x.NConFlex, LineasAsig[x.Linea].NCONFLEX) << s;
      EXPECT_EQ(LineasAsig[x.Linea].IndAula, x.Aula) << s;
    }
    EXPECT_EQ(2, colocadas);
    EXPECT_EQ(antes, Celdas());
  }
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

namespace {

// One room R1 that two time frames share: group 1A in frame 0 and the
// groups after it (1B, 1C, ...) in frame 1, whose hours start retraso
// minutes after frame 0's; each group has its own teacher and one one-hour
// session in R1 (the frame-1 groups in aulaMarco1 when given: R2 is there
// too), session k being the k-th group's.
void UnAulaEnDosMarcos(int retraso, int gruposMarco1, const char* aulaMarco1 = "R1") {
  testsupport::ResetModel();
  testsupport::AddSubjectName("A");
  const char* grupos[] = {"1A", "1B", "1C", "1D"};
  const char* profes[] = {"P1", "P2", "P3", "P4"};
  for (int i = 0; i <= gruposMarco1; ++i) {
    testsupport::AddGroup(grupos[i], "ESO", "1", grupos[i] + 1, i > 0 ? 1 : 0);
    testsupport::AddTeacher(profes[i]);
  }
  testsupport::AddRoom("R1");
  testsupport::AddRoom("R2");
  DosMarcos = 1;
  testsupport::FillDefaultPeriods();
  std::vector<int> inicio, duracion;
  for (int h = 0; h < 8; ++h) inicio.push_back(h * 60 + retraso), duracion.push_back(60);
  testsupport::SetPeriods(1, inicio, duracion);
  for (int i = 0; i <= gruposMarco1; ++i)
    testsupport::AddLine({.asig = "A", .grupo = grupos[i], .prof = profes[i], .aulas = {i > 0 ? aulaMarco1 : "R1"},
                          .nhoras = "1", .sesi = "1"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_EQ(gruposMarco1, UltimaSesion);
  ASSERT_EQ(1, Sesiones[UltimaSesion].Marco);
}

// The frame-1 lines of UnAulaEnDosMarcos(..., "R2") move to R1, as a user
// edits a line's room: the rebuild then judges their rings there.
void LlevarMarco1AR1() {
  for (int l = 1; l < NumLineasAsig; ++l) std::strcpy(LineasAsig[l].AULA[0], "R1");
}

}  // namespace

// With two time frames a room is shared by the time of day: a frame-0 ring
// and a frame-1 ring in one room of capacity 1 at cells of different hours
// clash when their periods overlap, whether the frames' periods at one slot
// overlap (frame 1 half an hour later) or not (an hour and a half later).
// Placing refuses the second; when an edit of a line's room brings them
// together, a rebuild takes the later ring off and says so; rings whose
// periods do not meet both stay.
TEST_F(RegenerationTest, TwoFramesShareARoomByTheTimeOfDay) {
  const struct {
    int retraso, franjaB;
    bool choque;
  } casos[] = {{30, 2, true}, {90, 2, true}, {30, 0, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE("frame 1 starts " + std::to_string(c.retraso) + " minutes later, B at slot " +
                 std::to_string(c.franjaB));
    ui->boxes.clear();
    ASSERT_NO_FATAL_FAILURE(UnAulaEnDosMarcos(c.retraso, 1));
    // A in frame 0 at its third hour (02:00-03:00); B in frame 1 at its
    // second (01:30-02:30 or 02:30-03:30) or its first (00:30-01:30).
    ColocarSesion(0, CeldaDeDiaFranja(0, 4));
    ASSERT_EQ(c.choque, !AnilloCabe(1, CeldaDeDiaFranja(0, c.franjaB)));
    ColocarSesion(1, CeldaDeDiaFranja(0, c.franjaB));
    ASSERT_EQ(c.choque, Sesiones[1].Celda == NoColocada);
    // B placed in R2, then its line moved to R1.
    ASSERT_NO_FATAL_FAILURE(UnAulaEnDosMarcos(c.retraso, 1, "R2"));
    ColocarSesion(0, CeldaDeDiaFranja(0, 4));
    ColocarSesion(1, CeldaDeDiaFranja(0, c.franjaB));
    ASSERT_GE(Sesiones[0].Celda, 0);
    ASSERT_GE(Sesiones[1].Celda, 0);
    ASSERT_EQ(c.choque, SolapanSesiones(0, 1) != 0);
    const auto antes = Celdas();
    LlevarMarco1AR1();
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_EQ(CeldaDeDiaFranja(0, 4), Sesiones[0].Celda);
    if (c.choque) {
      EXPECT_EQ(NoColocada, Sesiones[1].Celda);
      ASSERT_EQ(1u, ui->boxes.size());
      EXPECT_EQ(0u, ui->boxes[0].text.find("Se han quitado algunas sesiones"));
    } else {
      EXPECT_EQ(antes, Celdas());
      EXPECT_TRUE(ui->boxes.empty());
    }
    EXPECT_TRUE(testsupport::CheckOccupancy());
    DosMarcos = 0;
  }
}

// The two frames' cells may give one room different capacities at one time
// of day: the room holds at each minute the larger of them, so a ring of
// frame 1 enters a room beside a ring of frame 0 when either ring's cells
// take 2, whichever is placed first. A rebuild over unchanged data keeps such
// a pair, as the document reader does; where neither ring's cells let two
// in, placing refuses the second and, when an edit of a line's room brings
// them together, the rebuild takes the later one off.
TEST_F(RegenerationTest, TwoFramesKeepARoomSharedAsPlacingJudgedIt) {
  const struct {
    char celdasA, celdasB;
    bool juntas;
  } casos[] = {{'.', '2', true}, {'2', '.', true}, {'.', '.', false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("capacity ") + c.celdasA + " at A's cells, " + c.celdasB + " at B's");
    ui->boxes.clear();
    for (const bool aPrimero : {true, false}) {
      ASSERT_NO_FATAL_FAILURE(UnAulaEnDosMarcos(30, 1));
      // A (session 0) in frame 0 at 02:00-03:00, B (session 1) in frame 1 at
      // 01:30-02:30: they meet in R1.
      const int celdaA = CeldaDeDiaFranja(0, 4), celdaB = CeldaDeDiaFranja(0, 2);
      Aulas[0].Cuadro[celdaA] = Aulas[0].Cuadro[celdaA + 1] = c.celdasA;
      Aulas[0].Cuadro[celdaB] = Aulas[0].Cuadro[celdaB + 1] = c.celdasB;
      const int primera = aPrimero ? 0 : 1, segunda = aPrimero ? 1 : 0;
      const int celdaPrimera = aPrimero ? celdaA : celdaB, celdaSegunda = aPrimero ? celdaB : celdaA;
      ColocarSesion(primera, celdaPrimera);
      ASSERT_EQ(celdaPrimera, Sesiones[primera].Celda);
      ASSERT_EQ(!c.juntas, AulaLlena(Aulas[0], segunda, celdaSegunda, 2)) << aPrimero;
      ColocarSesion(segunda, celdaSegunda);
      ASSERT_EQ(c.juntas ? celdaSegunda : NoColocada, Sesiones[segunda].Celda) << aPrimero;
      if (!c.juntas) continue;
      ASSERT_NE(0, SolapanSesiones(0, 1));
      const auto antes = Celdas();
      ASSERT_EQ(1, RegenerarSesiones());
      EXPECT_EQ(antes, Celdas());
      EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
      EXPECT_TRUE(testsupport::CheckOccupancy());
    }
    if (c.juntas) continue;
    ASSERT_NO_FATAL_FAILURE(UnAulaEnDosMarcos(30, 1, "R2"));
    const int celdaA = CeldaDeDiaFranja(0, 4), celdaB = CeldaDeDiaFranja(0, 2);
    ColocarSesion(0, celdaA);
    ColocarSesion(1, celdaB);
    ASSERT_EQ(celdaB, Sesiones[1].Celda);
    LlevarMarco1AR1();
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_EQ(celdaA, Sesiones[0].Celda);
    EXPECT_EQ(NoColocada, Sesiones[1].Celda);
    EXPECT_EQ(1u, ui->boxes.size());
    EXPECT_TRUE(testsupport::CheckOccupancy());
    DosMarcos = 0;
  }
}

// A room of capacity 2 holds a frame-0 ring from 02:00 to 03:00 and two
// frame-1 rings one after the other, from 01:30 and from 02:30: at no time
// are there more than two, and placing lets each in. A rebuild over
// unchanged data keeps all three.
TEST_F(RegenerationTest, TwoFramesFillARoomByWhoIsThereAtOneTime) {
  ASSERT_NO_FATAL_FAILURE(UnAulaEnDosMarcos(30, 2));
  for (int k = 0; k < 64; ++k) Aulas[0].Cuadro[k] = '2';
  // 1A at 02:00 (frame 0), then 1B at 01:30 and 1C at 02:30 (frame 1).
  const int celdas[] = {CeldaDeDiaFranja(0, 4), CeldaDeDiaFranja(0, 2), CeldaDeDiaFranja(0, 4)};
  for (int s = 0; s < 3; ++s) {
    ASSERT_FALSE(AulaLlena(Aulas[0], s, celdas[s], 2)) << s;
    ColocarSesion(s, celdas[s]);
    ASSERT_EQ(celdas[s], Sesiones[s].Celda) << s;
  }
  ASSERT_EQ(0, SolapanSesiones(1, 2));
  ASSERT_EQ(1, RegenerarSesiones());
  for (int s = 0; s < 3; ++s) EXPECT_EQ(celdas[s], Sesiones[s].Celda) << s;
  EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
  EXPECT_TRUE(testsupport::CheckOccupancy());
  DosMarcos = 0;
}

// The panel's reassignment gives a session another group, teacher or room,
// and placing then lets it be where the line's own would clash or be
// refused. A rebuild over unchanged data keeps what placing allowed: two
// sessions of one line at one time that share nothing; a session of the
// indeterminate teacher "*" placed with a reassigned teacher and none chosen.
TEST_F(RegenerationTest, ReassignedSessionsStayWherePlacingPutThem) {
  for (const bool indeterminado : {false, true}) {
    SCOPED_TRACE(indeterminado ? "an indeterminate teacher reassigned" : "two sessions of a line at one time");
    testsupport::ResetModel();
    testsupport::AddSubjectName("A");
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddGroup("1B", "ESO", "1", "B");
    testsupport::AddTeacher("P1");
    testsupport::AddTeacher("P2");
    testsupport::AddRoom("R1");
    testsupport::AddRoom("R2");
    if (indeterminado) testsupport::AddTeacherSubjectRow("A", "ESO", "1", {{"P1", 1}});
    testsupport::AddLine({.asig = "A", .grupo = "1A", .prof = indeterminado ? "*" : "P1", .aulas = {"R1"},
                          .nhoras = "2", .sesi = "11"});
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    ASSERT_EQ(1, UltimaSesion);
    if (indeterminado) {
      Sesiones[0].ProfesorReasignado = 1;
      ColocarSesion(0, 4);
      ASSERT_EQ(4, Sesiones[0].Celda);
    } else {
      ColocarSesion(0, 4);
      Sesiones[1].GrupoReasignado = 1;
      Sesiones[1].ProfesorReasignado = 1;
      Sesiones[1].AulaReasignada = 1;
      ColocarSesion(1, 4);
      ASSERT_EQ(4, Sesiones[1].Celda);
    }
    const auto antes = Celdas();
    ui->boxes.clear();
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_EQ(antes, Celdas());
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

TEST_F(RegenerationTest, AFailedRebuildKeepsTheOldTimetableAndItsDerivedLines) {
  struct Caso {
    const char* que;
    void (*romper)();
    int errores;
  } casos[] = {
      // A line with an unknown subject makes the data check fail.
      {"data check", [] {
         testsupport::AddLine({.asig = "XX", .grupo = "1A", .prof = "PR1", .nhoras = "1", .sesi = "1"});
         editors::ValidacionActiva = 1;
         HacerComprobaciones = 1;
       },
       1},
      // A connection of 100 lines makes the preparation fail, which empties
      // the derived line records.
      {"preparation", [] {
         for (int i = 0; i < 100; ++i)
           testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .ncon = 7, .sesicon = "1"});
       },
       0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    ChooseTeachers();
    ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
    AsigProfs[f.filaAsigProf].Usos[0] = 1;
    const auto antes = Celdas();
    const int ultima = UltimaSesion;
    const int lineas = NumLineasAsig;
    const std::vector<TLineaAux> aux(LineasAux, LineasAux + lineas);
    c.romper();
    EXPECT_EQ(0, RegenerarSesiones());
    EXPECT_EQ(ultima, UltimaSesion);
    EXPECT_EQ(antes, Celdas());
    EXPECT_EQ(1, HaySolucion);
    EXPECT_EQ(1, HacerComprobaciones);
    EXPECT_EQ(1, AsigProfs[f.filaAsigProf].Usos[0]);
    ASSERT_NE(nullptr, LineasAux);
    EXPECT_EQ(0, std::memcmp(aux.data(), LineasAux, sizeof(TLineaAux) * lineas));
    EXPECT_EQ(SinValor, LineasAux[f.tiny.lineas[0]].FilaAsigProf);
    EXPECT_EQ(c.errores, database::HayErrores);
    EXPECT_TRUE(testsupport::CheckOccupancy());
    editors::ValidacionActiva = 0;
  }
}

TEST_F(RegenerationTest, ARingThatCannotBeCarriedWholeIsCarriedNotAtAll) {
  // A two-hour ring of A shares room R1 with the rings of B and C at cell 0,
  // where R1 took three rings; now it takes two. B and C are carried over
  // first and keep R1, so no hour of A's ring may stay placed.
  testsupport::ResetModel();
  for (const char* x : {"A", "B", "C"}) {
    testsupport::AddSubjectName(x);
    testsupport::AddGroup((std::string("1") + x).c_str(), "ESO", "1", x);
    testsupport::AddTeacher((std::string("P") + x).c_str());
  }
  testsupport::AddRoom("R1");
  int a = testsupport::AddLine({.asig = "A", .grupo = "1A", .prof = "PA", .aulas = {"R1"}, .nhoras = "2", .sesi = "2"});
  for (const char* x : {"B", "C"}) {
    const std::string g = std::string("1") + x, p = std::string("P") + x;
    testsupport::AddLine({.asig = x, .grupo = g.c_str(), .prof = p.c_str(), .aulas = {"R1"}, .nhoras = "1", .sesi = "1"});
  }
  Aulas[0].Cuadro[0] = Aulas[0].Cuadro[1] = '3';
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_EQ(3, UltimaSesion);
  ASSERT_EQ(a, Sesiones[2].Linea);
  for (int s : {0, 1, 2}) ColocarSesion(s, 0);
  ASSERT_EQ(0, Sesiones[2].Celda);
  ASSERT_TRUE(testsupport::CheckOccupancy());
  Aulas[0].Cuadro[0] = Aulas[0].Cuadro[1] = '2';
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_EQ(0, Sesiones[0].Celda);
  EXPECT_EQ(0, Sesiones[1].Celda);
  EXPECT_EQ(NoColocada, Sesiones[2].Celda);
  EXPECT_EQ(NoColocada, Sesiones[3].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EXPECT_EQ(1u, ui->boxes.size());
}

// A line of sessions "211" whose first session was split, its halves placed
// apart, and whose two one-hour sessions are placed too; its room becomes
// R2, which B holds at the second half's cell. That half cannot be carried,
// and its new member is left as the data built it: the one-hour lessons go
// to the one-hour sessions. With the cut of the half it had failed to take
// (one hour, split off), the member took a one-hour lesson and left a
// one-hour session free; once that was placed too, the next rebuild found
// no session of the data for the lesson and took it off.
TEST_F(RegenerationTest, ARingNotCarriedLeavesItsNewMembersAsTheDataBuiltThem) {
  testsupport::ResetModel();
  for (const char* x : {"A", "B"}) {
    testsupport::AddSubjectName(x);
    testsupport::AddGroup((std::string("1") + x).c_str(), "ESO", "1", x);
    testsupport::AddTeacher((std::string("P") + x).c_str());
  }
  testsupport::AddRoom("R1");
  testsupport::AddRoom("R2");
  const int a =
      testsupport::AddLine({.asig = "A", .grupo = "1A", .prof = "PA", .aulas = {"R1"}, .nhoras = "4", .sesi = "211"});
  const int b = testsupport::AddLine({.asig = "B", .grupo = "1B", .prof = "PB", .aulas = {"R2"}, .nhoras = "1", .sesi = "1"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  auto miembro = [](int linea, int columna) {
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea == linea && Sesiones[s].ColumnaConexion == columna) return s;
    return -1;
  };
  ASSERT_EQ(miembro(a, 0), Sesiones[miembro(a, 1)].Siguiente) << "the first session is the line's two-hour ring";
  DisgregarSesion(miembro(a, 0));
  for (auto [linea, columna, celda] : {std::tuple{a, 0, 0}, {a, 1, 8}, {a, 2, 16}, {a, 3, 24}, {b, 0, 8}}) {
    ColocarSesion(miembro(linea, columna), celda);
    ASSERT_EQ(celda, Sesiones[miembro(linea, columna)].Celda) << linea << "/" << columna;
  }
  HaySolucion = 1;
  std::strcpy(LineasAsig[a].AULA[0], "R2");
  LineasAsig[a].IndAula = 1;
  auto colocadas = [] {
    std::vector<std::pair<int, int>> v;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Celda >= 0) v.push_back({Sesiones[s].Linea, Sesiones[s].Celda});
    std::sort(v.begin(), v.end());
    return v;
  };
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_EQ((std::vector<std::pair<int, int>>{{a, 0}, {a, 16}, {a, 24}, {b, 8}}), colocadas());
  // The one ring of the line left unplaced, put at a free cell.
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == a && CeldaDeAnillo(s) < 0) ColocarSesion(s, 32);
  const auto antes = colocadas();
  ASSERT_EQ((std::vector<std::pair<int, int>>{{a, 0}, {a, 16}, {a, 24}, {a, 32}, {b, 8}}), antes);
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_EQ(antes, colocadas()) << "the second rebuild";
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(RegenerationTest, CellsBeyondAShorterWeekAndUnchosenTeachersAreTakenOff) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ChooseTeachers();
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
  // A ring on the fifth day, and the indeterminate teacher's choice undone.
  int quinto = -1, indeterminada = -1;
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].Linea == f.lineaIndeterminada && Sesiones[s].Celda >= 0) indeterminada = s;
    if (quinto >= 0 || Sesiones[s].Siguiente != s || Sesiones[s].Celda < 0) continue;
    const int antes = Sesiones[s].Celda;
    QuitarSesion(s);
    ColocarSesion(s, 4 * 12 + 10);
    if (Sesiones[s].Celda >= 0 && testsupport::CheckOccupancy()) {
      quinto = s;
      continue;
    }
    QuitarSesion(s);
    ColocarSesion(s, antes);
  }
  ASSERT_GE(quinto, 0);
  ASSERT_GE(indeterminada, 0);
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == f.lineaIndeterminada) Sesiones[s].ProfesorElegido = SinValor;
  NumDias = 4;
  ASSERT_EQ(1, RegenerarSesiones());
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].Celda >= 0) EXPECT_LT(Sesiones[s].Celda, 4 * 12);
    if (Sesiones[s].Linea == f.lineaIndeterminada) EXPECT_EQ(NoColocada, Sesiones[s].Celda);
  }
  EXPECT_TRUE(testsupport::CheckOccupancy());
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_NE(std::string::npos, ui->boxes[0].text.find("Tenga en cuenta"));  // automatic reorganisation is on
}

// The last session index is no count: a timetable of one session warns
// when the rebuild takes that session off, and so does one left with one
// session, as larger ones do; a rebuild that leaves no session at all does
// not warn.
TEST_F(RegenerationTest, ASessionTakenOffWarnsWhateverTheTableHolds) {
  struct Caso {
    const char* que;
    bool conB;         // a second line B, one hour placed on Monday
    bool semanaCorta;  // the week loses Friday, where A's hour stands
    const char* sinHoras;  // the line whose hours are emptied, if any
    int ultima;        // UltimaSesion after the rebuild
    int colocadas;     // sessions placed after it
    bool aviso;
  } const casos[] = {
      {"one session, taken off", false, true, nullptr, 0, 0, true},
      {"two sessions, one left", true, false, "B", 0, 1, true},
      {"one session, its line left without hours", false, false, "A", -1, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    testsupport::ResetModel();
    testsupport::AddSubjectName("A");
    testsupport::AddSubjectName("B");
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddTeacher("P1");
    const int a = testsupport::AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .nhoras = "1", .sesi = "1"});
    const int b =
        c.conB ? testsupport::AddLine({.asig = "B", .grupo = "1A", .prof = "P1", .nhoras = "1", .sesi = "1"}) : -1;
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    for (int s = 0; s <= UltimaSesion; ++s) ColocarSesion(s, Sesiones[s].Linea == a ? 4 * 12 : 0);
    if (c.semanaCorta) NumDias = 4;
    if (c.sinHoras) {
      TLineaAsig& l = LineasAsig[*c.sinHoras == 'A' ? a : b];
      l.NHORAS[0] = l.SESI[0] = 0;
    }
    ui->boxes.clear();
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_EQ(c.ultima, UltimaSesion);
    int colocadas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) colocadas += Sesiones[s].Celda >= 0 ? 1 : 0;
    EXPECT_EQ(c.colocadas, colocadas);
    EXPECT_EQ(c.aviso ? 1u : 0u, ui->boxes.size());
    if (c.aviso && !ui->boxes.empty()) EXPECT_EQ(0u, ui->boxes[0].text.find("Se han quitado algunas sesiones"));
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

// The warning says that sessions were taken off: it is shown when a
// session that was placed is no longer, not when the rebuild only brings
// new unplaced sessions (lines added, nothing placed or everything kept).
TEST_F(RegenerationTest, OnlyAPlacedSessionTakenOffWarns) {
  struct Caso {
    const char* que;
    bool colocar;      // A's session placed before the rebuild
    bool quitar;       // the change takes A's session off
    bool aviso;
  } const casos[] = {
      {"a line added, nothing placed", false, false, false},
      {"a line added, everything kept", true, false, false},
      {"a line added, a placed session taken off", true, true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    testsupport::ResetModel();
    testsupport::AddSubjectName("A");
    testsupport::AddSubjectName("B");
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddTeacher("P1");
    testsupport::AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .nhoras = "2", .sesi = "11"});
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    if (c.colocar) ColocarSesion(0, 4 * 12);  // on Friday
    testsupport::AddLine({.asig = "B", .grupo = "1A", .prof = "P1", .nhoras = "3", .sesi = "111"});
    if (c.quitar) NumDias = 4;  // the week loses Friday
    ui->boxes.clear();
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_EQ(c.aviso ? 1u : 0u, ui->boxes.size());
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

// Half hours switched on in the general parameters change no lesson: the
// rebuild makes each hour two half-hour members, and they take the hour's
// two halves, with no warning. A one-hour session alone in the week, hours
// of a longer session, and the school a new user types.
TEST_F(RegenerationTest, HalfHoursSwitchedOnKeepEveryPlacement) {
  struct Caso {
    const char* que;
    std::vector<testsupport::LineSpec> lineas;
    std::vector<int> celdas;  // where each ring starts, in session order
    size_t sesionesMedias;    // session records in half-hour mode
  } const casos[] = {
      {"one session", {{.asig = "MAT", .grupo = "1A", .prof = "ANA", .nhoras = "1", .sesi = "1"}}, {14}, 2},
      {"a two-hour session and two of one hour",
       {{.asig = "MAT", .grupo = "1A", .prof = "ANA", .nhoras = "2", .sesi = "2"},
        {.asig = "LEN", .grupo = "1A", .prof = "BEA", .nhoras = "2", .sesi = "11"}},
       {2, 0, 26},
       8},
      {"the new user's school",
       {{.asig = "MAT", .grupo = "1A", .prof = "ANA", .nhoras = "3", .sesi = "111"},
        {.asig = "LEN", .grupo = "1A", .prof = "BEA", .nhoras = "2", .sesi = "11"}},
       {24, 4, 52, 12, 38},
       10},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    testsupport::ResetModel();
    testsupport::FillDefaultPeriods();
    testsupport::AddSubjectName("MAT");
    testsupport::AddSubjectName("LEN");
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddTeacher("ANA");
    testsupport::AddTeacher("BEA");
    for (const auto& l : c.lineas) testsupport::AddLine(l);
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    HaySolucion = 1;
    size_t k = 0;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (BuscarPrimerMiembro(s) == s && k < c.celdas.size()) ColocarSesion(s, c.celdas[k++]);
    ASSERT_EQ(c.celdas.size(), k);
    ASSERT_TRUE(testsupport::CheckOccupancy());
    MediasHorasSinPerderColocaciones(ui.recorder, c.sesionesMedias);
  }
  // Connected sessions, normal and flexible, and the school's other
  // features: each connection block is laid out again over half-hour
  // columns, and its members take the halves of their old cells. (With two
  // frames the halves move the frames' overlaps: a room that one frame
  // holds while the other frame's overlapping period uses it is then seen.)
  ASSERT_NO_FATAL_FAILURE(ColocarEscuelaDeRasgos());
  MediasHorasSinPerderColocaciones(ui.recorder, 0);
}

// Half hours switched on and then off again, each switch followed by the
// rebuild a view makes: every lesson is back on the whole hours it held,
// one record an hour, with no warning, and every hour keeps its time. Only
// a ring the user really put on a half hour keeps half hours on.
TEST_F(RegenerationTest, HalfHoursSwitchedOnAndOffGiveBackEveryPlacementAndTime) {
  auto horas = [] {
    std::vector<std::pair<int, int>> v;
    for (int m = 0; m < NumMarcos; ++m)
      for (int h = 0; h < NumHoras; ++h)
        v.push_back({FranjasMarco[m][2 * h].MinutoInicio, FranjasMarco[m][2 * h].MinutosDuracion});
    return v;
  };
  auto apagar = [](int esperado) {
    shell::TEntradasParametros e = shell::LeerParametros();
    e.MediasHoras = false;
    return esperado == shell::AceptarParametros(e);
  };
  ASSERT_NO_FATAL_FAILURE(ColocarEscuelaDeRasgos());
  const auto celdas = CeldasCubiertas();
  const auto tiempos = horas();
  const int ultima = UltimaSesion;
  MediasHorasSinPerderColocaciones(ui.recorder, 0);
  ui.recorder.boxes.clear();
  ASSERT_TRUE(apagar(shell::ResultadoOK)) << (ui.recorder.boxes.empty() ? "" : ui.recorder.boxes[0].text);
  EXPECT_EQ(0, MediasHoras);
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_TRUE(ui.recorder.boxes.empty()) << ui.recorder.boxes[0].text;
  EXPECT_EQ(celdas, CeldasCubiertas());
  EXPECT_EQ(ultima, UltimaSesion);
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea != SinValor) EXPECT_EQ(2, Sesiones[s].Longitud) << s;
  EXPECT_EQ(tiempos, horas());
  EXPECT_TRUE(testsupport::CheckOccupancy());

  // On again; a one-hour lesson moved by hand to start on a half hour.
  MediasHorasSinPerderColocaciones(ui.recorder, 0);
  int s = -1;
  for (int i = 0; i <= UltimaSesion && s < 0; ++i)
    if (Sesiones[i].NCon == SinValor && Sesiones[i].NConFlex == SinValor && Sesiones[i].Celda >= 0 &&
        Sesiones[i].Siguiente == i + 1 && Sesiones[i + 1].Siguiente == i)
      s = i;
  ASSERT_GE(s, 0);
  QuitarSesion(s);
  bool puesta = false;
  for (int c = 1; c < 2 * NumDias * NumHoras && !puesta; c += 2) {
    ColocarSesion(s, c);
    puesta = AnilloEntero(s);
    if (!puesta) QuitarSesion(s);
  }
  ASSERT_TRUE(puesta);
  ui.recorder.boxes.clear();
  EXPECT_TRUE(apagar(shell::ResultadoCancelar));
  EXPECT_EQ(1, MediasHoras);
  ASSERT_EQ(1u, ui.recorder.boxes.size());
  EXPECT_NE(std::string::npos, ui.recorder.boxes[0].text.find("sesiones puestas en medias horas"));
}

TEST_F(RegenerationTest, AMemberLeftOutOfItsRingStartsAtItsOwnCell) {
  // The half-hour flexible connection split member by member (as the
  // structure editor splits a ring a new hour cuts), FIS 1A taken off: the
  // rebuild lays the connection out as one ring again, carries the placed
  // members over as rings of their own and leaves FIS 1A's members out of
  // any ring. Each must start at its own cell, as a split member does: with
  // FIS 1A's offset in the block kept, a member placed early in a day had
  // its anchor on the day before and held none of its cells, so its group
  // took a second lesson there unseen.
  const testsupport::FeaturesSchool f =
      testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::FlexibleTwoFramesHalfHours);
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  const int fis = f.lineasFlexibleMedias[1];
  std::vector<int> miembros;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == fis) miembros.push_back(s);
  ASSERT_EQ(2u, miembros.size());
  ASSERT_EQ(3, Sesiones[miembros[0]].DesplBloque);  // after ART 1A's three half hours
  const int dosH = 2 * NumHoras;
  ColocarSesion(miembros[0], 2 * dosH + 4);
  ASSERT_GE(Sesiones[miembros[0]].Celda, 0);
  HaySolucion = 1;
  DisgregarSesion(miembros[0], true);
  for (int m : miembros) QuitarSesion(m);
  ASSERT_EQ(1, RegenerarSesiones());
  miembros.clear();
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == fis) miembros.push_back(s);
  ASSERT_EQ(2u, miembros.size());
  for (int m : miembros) {
    EXPECT_EQ(m, Sesiones[m].Siguiente);
    EXPECT_EQ(NoColocada, Sesiones[m].Celda);
  }

  // Placed at the first half hour of a day, the member sits there and holds
  // its group's cell; a rebuild over unchanged data keeps it.
  const int m = miembros[0];
  const int celda = dosH;
  ColocarSesion(m, celda);
  EXPECT_EQ(celda, Sesiones[m].Celda);
  const TSesion& x = Sesiones[m];
  EXPECT_EQ(m, Grupos[ObtenerGrupoSesion(x)].Ocupacion[x.Marco * CeldasPorCapa + celda]);
  EXPECT_TRUE(testsupport::CheckOccupancy());
  const auto antes = Celdas();
  ui->boxes.clear();
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_EQ(antes, Celdas());
  EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(RegenerationTest, AnEmptyCellSplitOffItsBlockLeavesTheOtherRingsWhole) {
  // The half-hour flexible connection laid out in three blocks (ART 1B
  // shares the teacher of both lines of level 1), each line beside empty
  // cells of the other row. ART 1B's ring split member by member (as the
  // structure editor splits a ring a new hour cuts) leaves its empty cells
  // rings of their own. Over unchanged data, rebuilt twice, ART 1A's ring
  // stays one ring where it was: an empty cell split off, paired with an
  // empty cell of ART 1A's block, linked that one out of its ring, and the
  // next rebuild took ART 1A off.
  const testsupport::FeaturesSchool f =
      testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::FlexibleTwoFramesHalfHours);
  const int art1A = f.lineasFlexibleMedias[0], art1B = f.lineasFlexibleMedias[2];
  for (int l : {f.lineasFlexibleMedias[1], art1B}) {
    LineasAsig[l].IndProfesor = LineasAsig[art1A].IndProfesor;
    std::memcpy(LineasAsig[l].PROF, LineasAsig[art1A].PROF, LongAbrev);
  }
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  auto primerMiembro = [](int linea) {
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea == linea && BuscarPrimerMiembro(s) == s) return s;
    return -1;
  };
  const int dosH = 2 * NumHoras;
  ColocarSesion(primerMiembro(art1A), dosH);
  ColocarSesion(primerMiembro(art1B), 2 * dosH);
  for (int l : {art1A, art1B}) ASSERT_TRUE(AnilloEntero(primerMiembro(l))) << l;
  HaySolucion = 1;
  DisgregarSesion(primerMiembro(art1B), true);
  const auto antes = Celdas();
  for (int vez = 0; vez < 2; ++vez) {
    ui->boxes.clear();
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_EQ(antes, Celdas()) << vez;
    EXPECT_TRUE(ui->boxes.empty()) << vez;
  }
  const int ancla = primerMiembro(art1A);
  ASSERT_GE(ancla, 0);
  int miembros = 0;
  RecorrerAnillo(ancla, [&](int m) {
    miembros += Sesiones[m].Linea == art1A;
    return true;
  });
  EXPECT_EQ(3, miembros);
  EXPECT_TRUE(AnilloEntero(ancla));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

namespace {

// Lines A (1A, P1, one hour) and B (1B, P2, one session of horasB), the
// sessions built; B's teacher is then P1, so that the rebuild must find
// where the two meet.
void DosLineasDeUnProfesor(const char* horasB) {
  testsupport::ResetModel();
  for (const char* x : {"A", "B"}) {
    testsupport::AddSubjectName(x);
    testsupport::AddGroup((std::string("1") + x).c_str(), "ESO", "1", x);
    testsupport::AddRoom((std::string("R") + x).c_str());
  }
  testsupport::AddTeacher("P1");
  testsupport::AddTeacher("P2");
  testsupport::AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .aulas = {"RA"}, .nhoras = "1", .sesi = "1"});
  testsupport::AddLine({.asig = "B", .grupo = "1B", .prof = "P2", .aulas = {"RB"}, .nhoras = horasB, .sesi = horasB});
}

void ProfesorDeBEsP1() {
  std::strcpy(LineasAsig[1].PROF, "P1");
  LineasAsig[1].IndProfesor = 0;
}

// The placed records of line l.
int Colocadas(int l) {
  int n = 0;
  for (int s = 0; s <= UltimaSesion; ++s) n += Sesiones[s].Linea == l && Sesiones[s].Celda >= 0;
  return n;
}

}  // namespace

// The clash step compares the start cells of the new records, and no new
// record is longer than one unit: the sessions are built afresh one unit a
// record, and carrying a placement over never changes a record's length. A
// record of several hours (an old file's two-hour session, here at cells
// 2-5) reaches the clash step as its one-hour members, each at its own
// cell, so its second hour meets A's at cell 4 by its start.
TEST_F(RegenerationTest, AnOldRecordOfSeveralHoursReachesTheClashStepAsOneUnitRecords) {
  DosLineasDeUnProfesor("2");
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_EQ(2, UltimaSesion);
  int a = -1, b = -1;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == 0) a = s;
    else if (b < 0) b = s;
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ColocarSesion(a, 4);
  // The old file's table: A's record and B's one record of two hours.
  TSesion viejaA = Sesiones[a], viejaB = Sesiones[b];
  viejaB.Longitud = 4;
  viejaB.NumPartes = 1;
  viejaB.Ordinal = 0;
  viejaB.Celda = 2;
  VaciarSolucion(0);
  Sesiones[0] = viejaA;
  Sesiones[0].Siguiente = 0;
  Sesiones[1] = viejaB;
  Sesiones[1].Siguiente = 1;
  UltimaSesion = 1;
  shell::VersionHorario = 'D';
  ProfesorDeBEsP1();
  ASSERT_EQ(1, RegenerarSesiones());
  for (int s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(2, Sesiones[s].Longitud) << s;
  // One of the two meeting rings stays, whole.
  EXPECT_EQ(1, (Colocadas(0) == 1) + (Colocadas(1) == 2));
  EXPECT_EQ(0, Colocadas(1) % 2);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// A whole-hour record on the second half of an hour (a damaged or hand-made
// file) and a ring of the hour it reaches into, of one teacher: they meet at
// one cell though their start cells differ, whichever comes first in the
// table. The rebuild keeps one, and no clash.
TEST_F(RegenerationTest, ARecordOnTheSecondHalfOfAnHourMeetsTheHourItReachesInto) {
  for (const auto [celdaA, celdaB] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 2}, std::pair{2, 3}}) {
    SCOPED_TRACE(std::to_string(celdaA) + " " + std::to_string(celdaB));
    DosLineasDeUnProfesor("1");
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    ASSERT_EQ(1, UltimaSesion);
    for (int s = 0; s <= 1; ++s) Sesiones[s].Celda = Sesiones[s].Linea == 0 ? celdaA : celdaB;
    ProfesorDeBEsP1();
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_EQ(1, Colocadas(0) + Colocadas(1));
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

namespace {

// Every session as the timetable means it, whatever its index: its line and
// place among the line's members or in its connection's grid, its cell and
// frame, whether it was split off, its parts and multi-hour id, its fixed
// and marked flags, and how many members its ring has.
std::vector<std::string> SesionesSinOrden() {
  std::vector<std::string> v;
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    int miembros = 0;
    RecorrerAnillo(s, [&](int) { return ++miembros < 1000; });
    v.push_back("line " + std::to_string(x.Linea) + " col " + std::to_string(x.ColumnaConexion) + " row " +
                std::to_string(x.FilaConexion) + " con " + std::to_string(x.NCon) + "/" + std::to_string(x.NConFlex) +
                " @" + std::to_string(x.Celda) + " frame " + std::to_string(x.Marco) + " split " +
                std::to_string(x.Separada) + " part " + std::to_string(x.Ordinal) + "/" +
                std::to_string(x.NumPartes) + " id " + std::to_string(x.IdMultihora) + " flags " +
                std::to_string(x.Estado & (SesFija | SesMarcada)) + " ring of " + std::to_string(miembros));
  }
  std::sort(v.begin(), v.end());
  return v;
}

// The anchors of the rings, placed or not, in session order.
std::vector<int> Anclas() {
  std::vector<int> v;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (LineaDeSesionValida(Sesiones[s].Linea) && BuscarPrimerMiembro(s) == s) v.push_back(s);
  return v;
}

}  // namespace

// Two lines alike in subject, group, teacher and room: a rebuild over
// unchanged data gives each one its own sessions back. A one-hour lesson of
// the first, split into its halves in half-hour mode, one half placed and
// the other not, stays so on the first line's records; the second line's
// lesson, earlier in the table and equal in every field compared, stays
// whole and unplaced. The placement moved to the second line before, and
// the first line's halves were joined again; a structure edit, which
// rebuilds too, then asked to take off the half that stayed in the grid.
TEST_F(RegenerationTest, TwoLinesAlikeKeepEachTheirOwnSessions) {
  for (int columna : {0, 1})
    for (bool estructura : {false, true}) {
      SCOPED_TRACE("the half placed is member " + std::to_string(columna) + " of its line" +
                   (estructura ? ", a new last hour" : ""));
      testsupport::ResetModel();
      MediasHoras = 1;
      testsupport::AddSubjectName("MAT");
      testsupport::AddGroup("1A", "ESO", "1", "A");
      testsupport::AddTeacher("P1");
      testsupport::AddRoom("A1");
      const int primera = testsupport::AddLine(
          {.asig = "MAT", .grupo = "1A", .prof = "P1", .aulas = {"A1"}, .nhoras = "2", .sesi = "11"});
      const int segunda = testsupport::AddLine(
          {.asig = "MAT", .grupo = "1A", .prof = "P1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"});
      ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
      ASSERT_EQ(5, UltimaSesion);
      ASSERT_EQ(segunda, Sesiones[0].Linea);  // the easier line comes first
      int mitad = -1;
      for (int s = 0; s <= UltimaSesion; ++s)
        if (Sesiones[s].Linea == primera && Sesiones[s].ColumnaConexion == columna) mitad = s;
      ASSERT_GE(mitad, 0);
      DisgregarSesion(mitad);
      ASSERT_EQ(mitad, Sesiones[mitad].Siguiente);
      ColocarSesion(mitad, 6 + columna);
      ASSERT_EQ(6 + columna, Sesiones[mitad].Celda);
      HaySolucion = 1;
      const auto antes = SesionesSinOrden();
      const std::string canonica = SolucionCanonica();
      ui->boxes.clear();
      // (A new hour after the last one leaves every cell of the first day
      // where it was.)
      if (estructura)
        ASSERT_TRUE(shell::InsertarHora(NumHoras));
      else
        ASSERT_EQ(1, RegenerarSesiones());
      EXPECT_EQ(antes, SesionesSinOrden());
      EXPECT_TRUE(canonica == SolucionCanonica());
      EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
      EXPECT_TRUE(testsupport::CheckOccupancy());
    }
}

// Whatever order a document holds its session records in, a rebuild over
// unchanged data gives every session back as it was (placement, frame,
// split, parts, multi-hour id, flags) and says nothing: each ring's members
// in reverse order and the rings shuffled, over every school shape with two
// lines alike in subject, group, teacher and room, after lessons were split
// (some halves then taken off), rings taken off and rings fixed. The
// matching read a ring as the records from its first to the one its first
// links to: reversed, it took members of two rings for one, so placed
// members were lost and others carried into the other time frame; unplaced
// rings came back joined with new multi-hour ids.
TEST_F(RegenerationTest, ARebuildOverUnchangedDataKeepsEverySessionInAnyRecordOrder) {
  using testsupport::FeaturesVariant;
  for (FeaturesVariant v : {FeaturesVariant::Plain, FeaturesVariant::TwoFrames, FeaturesVariant::HalfHours,
                            FeaturesVariant::TwoFramesHalfHours, FeaturesVariant::FlexibleTwoFramesHalfHours,
                            FeaturesVariant::TwoFramesRoomOfTwo})
    for (uint32_t semilla = 1; semilla <= 3; ++semilla) {
      SCOPED_TRACE("shape " + std::to_string(static_cast<int>(v)) + ", seed " + std::to_string(semilla));
      std::mt19937 azar(semilla * 10 + static_cast<uint32_t>(v));
      testsupport::BuildFeaturesSchool(v);
      testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"});
      testsupport::FillFeaturesPeriods(v);
      shell::PartirHoras(FranjasMarco, NumHoras, MediasHoras != 0);
      ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
      ChooseTeachers();
      ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
      HaySolucion = 1;
      // A first rebuild settles what the placing helper left clashing.
      ASSERT_EQ(1, RegenerarSesiones());
      for (int s : Anclas()) {
        const TSesion& x = Sesiones[s];
        const int k = static_cast<int>(azar() % 8);
        if (k == 0 && x.Siguiente != s && x.NCon == SinValor && x.NConFlex == SinValor) {
          DisgregarSesion(s);
          if (azar() % 2 && Sesiones[s].Celda >= 0) QuitarSesion(s);
        } else if (k == 1 && CeldaDeAnillo(s) >= 0) {
          QuitarSesion(s);
        } else if (k == 2 && CeldaDeAnillo(s) >= 0) {
          Sesiones[s].Estado |= SesFija;
        }
      }
      RecontarUsosAsigProf();
      const auto antes = SesionesSinOrden();
      const std::string canonica = SolucionCanonica();
      std::vector<int> orden(static_cast<size_t>(UltimaSesion + 1));
      std::iota(orden.begin(), orden.end(), 0);
      std::shuffle(orden.begin(), orden.end(), azar);
      testsupport::ReorderRings(orden, true);
      ui->boxes.clear();
      ASSERT_EQ(1, RegenerarSesiones());
      EXPECT_EQ(antes, SesionesSinOrden());
      EXPECT_TRUE(canonica == SolucionCanonica());
      EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
      EXPECT_TRUE(testsupport::CheckOccupancy());
      if (HasFailure()) return;
    }
}

namespace {

// A normal connection (number 3) of MAT 1A P1 and ING 1B P2, each with the
// hours and connected pattern given, its sessions built; returns MAT's line.
int ConexionDeDosLineas(const char* horas, const char* sesiones) {
  testsupport::ResetModel();
  testsupport::AddSubjectName("MAT");
  testsupport::AddSubjectName("ING");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddGroup("1B", "ESO", "1", "B");
  testsupport::AddTeacher("P1");
  testsupport::AddTeacher("P2");
  const int mat = testsupport::AddLine(
      {.asig = "MAT", .grupo = "1A", .prof = "P1", .nhoras = horas, .sesi = sesiones, .ncon = 3, .sesicon = sesiones});
  testsupport::AddLine(
      {.asig = "ING", .grupo = "1B", .prof = "P2", .nhoras = horas, .sesi = sesiones, .ncon = 3, .sesicon = sesiones});
  EXPECT_EQ(1, testsupport::BuildSessionsFromLines());
  return mat;
}

// Record x appended to the session table as a ring of its own, as a merge
// appends the second file's records.
void AnadirAnillo(TSesion x) {
  x.Siguiente = ++UltimaSesion;
  Sesiones[UltimaSesion] = x;
}

// The cells of connection 3's grid.
std::vector<testsupport::ConnectionCell> CeldasConexion() {
  const TConexion& c = Conexiones[3];
  return testsupport::ConnectionCells(3, (c.Filas + 1) * c.Columnas);
}

}  // namespace

// A normal connection of two one-hour lines, nothing placed, its column's
// ring followed by records of the same member that no session of the data
// is left for, as a merge leaves the second file's: a piece split off the
// block by hand and a record alone in its ring. Each new session takes
// what one old ring held, and a rebuild over the data as the first one
// left them changes nothing. Every old unplaced ring alike took the same
// new session in turn, each writing its flags and link over the one
// before: the new member kept the piece's link (a ring of its own) and the
// lone record's flag (not split off), and the next rebuild split it.
TEST_F(RegenerationTest, EachNewSessionTakesWhatOneUnplacedOldRingHeld) {
  const int mat = ConexionDeDosLineas("1", "1");
  ASSERT_EQ(1, UltimaSesion);
  int miembro = -1;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == mat) miembro = s;
  ASSERT_GE(miembro, 0);
  TSesion pieza = Sesiones[miembro];
  SepararMiembro(pieza);
  AnadirAnillo(pieza);
  AnadirAnillo(Sesiones[miembro]);
  HaySolucion = 1;
  ASSERT_EQ(1, RegenerarSesiones());
  ASSERT_EQ(1, UltimaSesion);
  const auto despues = SesionesSinOrden();
  const std::string canonica = SolucionCanonica();
  ui->boxes.clear();
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_EQ(despues, SesionesSinOrden());
  EXPECT_TRUE(canonica == SolucionCanonica());
  EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
}

// A normal connection's two-hour block, nothing placed, followed by a piece
// of one of its members split off by hand and placed, as a merge leaves
// the second file's: the piece takes its member, and the rebuild splits the
// rest of the block into pieces of their own. Each piece's cell holds its
// cut, as a split by hand leaves it, so a rebuild over the data as the
// first one left them changes no cell. The members the rebuild split kept
// the cut of the whole session in their cells, and the next rebuild,
// carrying them over as pieces, wrote theirs.
TEST_F(RegenerationTest, MembersARebuildSplitsOffHoldTheirCutInTheGrid) {
  const int mat = ConexionDeDosLineas("2", "2");
  ASSERT_EQ(3, UltimaSesion);
  int miembro = -1;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea != mat && Sesiones[s].Ordinal == 0) miembro = s;
  ASSERT_GE(miembro, 0);
  TSesion pieza = Sesiones[miembro];
  SepararMiembro(pieza);
  pieza.Celda = 6;
  AnadirAnillo(pieza);
  HaySolucion = 1;
  ASSERT_EQ(1, RegenerarSesiones());
  ASSERT_EQ(3, UltimaSesion);
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    EXPECT_EQ(1, x.Separada) << s;
    const TCeldaConexion* celda = AccederCeldaConexion(3, x.FilaConexion, x.ColumnaConexion);
    ASSERT_NE(nullptr, celda);
    EXPECT_EQ(std::make_pair(x.Ordinal, x.NumPartes), std::make_pair(celda->Ordinal, celda->NumPartes)) << s;
  }
  const auto celdas = CeldasConexion();
  const auto despues = SesionesSinOrden();
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_EQ(despues, SesionesSinOrden());
  EXPECT_EQ(celdas, CeldasConexion());
}

// A ring whose own lessons the data no longer build (EF's two one-hour
// sessions, its line now one of two hours) beside an unplaced lesson of its
// group (TUT, one hour): no pass gives EF's place to TUT (the match in some
// keys, sharing the group, did: a lesson moved to another line), so a
// rebuild, with every pass or full matches only, leaves both unplaced and
// every other ring where it stood.
TEST_F(RegenerationTest, FullMatchesOnlyGiveNoRingAnotherLessonsPlace) {
  for (const TEmparejamiento emparejamiento : {TEmparejamiento::Todos, TEmparejamiento::SoloIguales}) {
    SCOPED_TRACE(emparejamiento == TEmparejamiento::Todos ? "every pass" : "full matches only");
    testsupport::ResetModel();
    for (const char* asig : {"TUT", "EF", "MAT"}) testsupport::AddSubjectName(asig);
    for (const char* prof : {"P1", "P2", "P3"}) testsupport::AddTeacher(prof);
    testsupport::AddGroup("3A", "ESO", "3", "A");
    testsupport::AddLine({.asig = "TUT", .grupo = "3A", .prof = "P1", .nhoras = "1", .sesi = "1"});
    const int ef = testsupport::AddLine({.asig = "EF", .grupo = "3A", .prof = "P2", .nhoras = "2", .sesi = "11"});
    const int mat = testsupport::AddLine({.asig = "MAT", .grupo = "3A", .prof = "P3", .nhoras = "1", .sesi = "1"});
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    const std::vector<int> anillosEF = testsupport::RingsOfLine(ef);
    ASSERT_EQ(2u, anillosEF.size());
    ColocarSesion(anillosEF[0], 24);
    ColocarSesion(anillosEF[1], 36);
    ColocarSesion(testsupport::RingsOfLine(mat)[0], 10);
    std::strcpy(LineasAsig[ef].SESI, "2");
    ui->boxes.clear();
    ASSERT_EQ(1, RegenerarSesiones(true, emparejamiento));
    std::vector<std::pair<int, int>> colocadas;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Celda >= 0) colocadas.push_back({Sesiones[s].Linea, Sesiones[s].Celda});
    std::sort(colocadas.begin(), colocadas.end());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{mat, 10}}), colocadas);
    EXPECT_TRUE(testsupport::CheckOccupancy());
    EXPECT_EQ(1u, ui->boxes.size());
  }
}

namespace {

// (line, cell) of every placed record, in record order.
std::vector<std::pair<int, int>> Colocadas() {
  std::vector<std::pair<int, int>> v;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Celda >= 0) v.push_back({Sesiones[s].Linea, Sesiones[s].Celda});
  return v;
}

// Every line taught by the first teacher: a rebuild full of clashes.
void DarATodasLasLineasElPrimerProfesor() {
  for (int l = 0; l < NumLineasAsig; ++l) {
    std::strcpy(LineasAsig[l].PROF, Profesores[0].ABREV);
    LineasAsig[l].IndProfesor = 0;
  }
}

}  // namespace

TEST_F(RegenerationTest, EveryLineGivenOneTeacherKeepsTheRingsTheClashStepKeptBefore) {
  // The features school placed, then every line's teacher made the first
  // one: the rebuild meets many clashes, in connections and out of them,
  // and keeps the first ring of each clash in record order, each on its
  // own line at its own cell. The rings it keeps are those the clash step
  // kept when it looked its candidates up in a table of lists, and line
  // 12's two lessons, whose connection was laid out afresh: their new rings
  // stay free where they stood.
  ColocarEscuelaDeRasgos();
  const size_t antes = Colocadas().size();
  const auto lecciones = testsupport::PlacedLessons();
  DarATodasLasLineasElPrimerProfesor();
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_TRUE(testsupport::CheckOnlyKeptOrTakenOff(lecciones, testsupport::PlacedLessons()));
  const std::vector<std::pair<int, int>> esperadas = {
      {14, 38}, {14, 28}, {7, 42}, {7, 40}, {2, 46}, {2, 44},  {2, 36},  {1, 34},  {1, 32},  {1, 30}, {1, 18}, {0, 16},
      {0, 8},   {0, 6},   {0, 4},  {6, 14}, {6, 12}, {6, 10},  {10, 26}, {11, 26}, {10, 24}, {11, 24}, {12, 22},
      {12, 20}, {4, 0},   {4, 2}};
  EXPECT_GT(antes, esperadas.size());
  EXPECT_EQ(esperadas, Colocadas());
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(RegenerationTest, EveryLineGivenOneTeacherWithTwoFramesKeepsTheRingsTheClashStepKeptBefore) {
  // As above with two frames, whose sessions of one teacher clash when their
  // slots overlap on a day: the rings kept are those the clash step kept
  // when it compared every session of a teacher's or group's day, and the
  // lessons of connections laid out afresh whose new rings stay free where
  // they stood.
  using testsupport::FeaturesVariant;
  const struct {
    FeaturesVariant variante;
    std::vector<std::pair<int, int>> esperadas;  // (line, cell) of every placed record, in record order
  } casos[] = {
      {FeaturesVariant::TwoFrames,
       {{14, 40}, {14, 18}, {7, 42}, {2, 48}, {2, 46}, {2, 36}, {1, 34}, {1, 32}, {1, 20}, {0, 10}, {0, 8},
        {0, 6}, {0, 4}, {6, 14}, {6, 12}, {10, 28}, {11, 28}, {10, 22}, {11, 22}, {12, 26}, {12, 24}, {4, 0},
        {4, 2}}},
      {FeaturesVariant::TwoFramesHalfHours,
       {{14, 44}, {14, 45}, {14, 42}, {14, 43}, {2, 22},  {2, 23},  {7, 50},  {7, 51},  {7, 48},  {7, 49},
        {7, 46},  {7, 47},  {0, 40},  {0, 41},  {0, 26},  {0, 27},  {0, 24},  {0, 25},  {1, 20},  {1, 21},
        {1, 18},  {1, 19},  {1, 9},   {1, 10},  {1, 7},   {1, 8},   {5, 14},  {5, 15},  {5, 12},  {5, 13},
        {10, 36}, {11, 36}, {10, 37}, {11, 37}, {10, 33}, {11, 33}, {10, 34}, {11, 34}, {12, 29}, {12, 30},
        {4, 3},   {4, 4},   {4, 5},   {4, 6},   {16, 0},  {16, 1},  {16, 2}}},
      {FeaturesVariant::FlexibleTwoFramesHalfHours,
       {{14, 51}, {14, 52}, {14, 22}, {14, 23}, {2, 48},  {2, 49},  {2, 46},  {2, 47}, {1, 44}, {1, 45},
        {1, 26},  {1, 27},  {1, 24},  {1, 25},  {0, 20},  {0, 21},  {0, 18},  {0, 19}, {0, 9},  {0, 10},
        {0, 7},   {0, 8},   {6, 14},  {6, 15},  {6, 12},  {6, 13},  {10, 40}, {11, 40}, {10, 41}, {11, 41},
        {12, 36}, {12, 37}, {12, 34}, {12, 35}, {18, 29}, {18, 30}, {18, 31}, {19, 32}, {19, 33}, {4, 3},
        {4, 4},   {4, 5},   {4, 6},   {16, 0},  {16, 1},  {16, 2}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testsupport::FeaturesVariantName(c.variante));
    testsupport::BuildFeaturesSchool(c.variante);
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    ChooseTeachers();
    ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
    HaySolucion = 1;
    const size_t antes = Colocadas().size();
    const auto lecciones = testsupport::PlacedLessons();
    DarATodasLasLineasElPrimerProfesor();
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_TRUE(testsupport::CheckOnlyKeptOrTakenOff(lecciones, testsupport::PlacedLessons()));
      EXPECT_GT(antes, c.esperadas.size());
    EXPECT_EQ(c.esperadas, Colocadas());
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

// Lines alike in subject, group, teacher and room in one flexible
// connection, data that pass validation, every ring placed; then a teacher
// change lays the connection out afresh. It makes a third line alike to two
// (the lessons of lines 2 and 3 went to line 4, at times it never held), or
// gives one of two alike another teacher (line 1's went to line 2, which had
// its own), or comes with a new line typed alike to one (line 1's went to
// the new line 2 while line 1 still had those keys): the full match anywhere
// gave an old block to the ring of another line alike. Or it lays lines 2
// and 3, alike, out in one block in the other order: the match in some keys
// paired each old record with its own line's member, but the placements
// went slot by slot, so line 3 took line 2's time and line 2 line 3's. Now
// every lesson is kept on its own line at its own time or taken off, and
// the rebuild says so when one is; the next rebuild moves nothing.
TEST_F(RegenerationTest, ATeacherChangeGivesNoLineTheLessonsOfAnotherLineAlike) {
  struct Linea {
    const char *grupo, *prof, *aula, *sesi;
    int nivel;
  };
  const struct {
    const char* que;
    std::vector<Linea> lineas;  // of TEC, in flexible connection 2
    int cambiada;
    const char* profesor;
    int copiada;  // a line typed again as a new line before the rebuild, or -1
    std::vector<int> quedan = {};  // lines whose every lesson stays
  } casos[] = {
      {"a third line made alike to lines 2 and 3",
       {{"1A", "P1", "R1", "11", 1},
        {"1A", "P2", "R3", "2", 1},
        {"1B", "P2", "R2", "11", 2},
        {"1B", "P2", "R2", "11", 2},
        {"1B", "P3", "R2", "11", 2}},
       4,
       "P2",
       -1},
      {"one of lines 1 and 2, alike, given another teacher",
       {{"1B", "P1", "R1", "2", 1}, {"1A", "P2", "R3", "11", 2}, {"1A", "P2", "R3", "11", 2}},
       1,
       "P1",
       -1},
      {"a new line typed alike to line 1", {{"1B", "P3", "R2", "1", 1}, {"1A", "P3", "R3", "1", 2}}, 0, "P2", 1},
      {"lines 2 and 3, alike, laid out in one block in the other order",
       {{"1B", "P2", "R2", "2", 1},
        {"1A", "P3", "R2", "1", 2},
        {"1A", "P1", "R3", "1", 2},
        {"1A", "P1", "R3", "1", 2},
        {"1A", "P2", "R3", "11", 1}},
       4,
       "P3",
       -1,
       {2, 3}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    testsupport::ResetModel();
    testsupport::AddSubjectName("TEC");
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddGroup("1B", "ESO", "1", "B");
    for (const char* p : {"P1", "P2", "P3"}) testsupport::AddTeacher(p);
    for (const char* a : {"R1", "R2", "R3"}) testsupport::AddRoom(a);
    auto anadir = [](const Linea& l) {
      testsupport::AddLine({.asig = "TEC", .grupo = l.grupo, .prof = l.prof, .aulas = {l.aula},
                            .nhoras = l.sesi[1] ? "2" : l.sesi, .sesi = l.sesi, .nconflex = 2, .nivelcon = l.nivel,
                            .sesicon = l.sesi});
    };
    for (const Linea& l : c.lineas) anadir(l);
    editors::ValidacionActiva = 1;
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines(1));
    ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
    HaySolucion = 1;
    const auto antes = testsupport::PlacedLessons();
    if (c.copiada >= 0) anadir(c.lineas[static_cast<size_t>(c.copiada)]);
    std::strcpy(LineasAsig[c.cambiada].PROF, c.profesor);
    LineasAsig[c.cambiada].IndProfesor = std::atoi(c.profesor + 1) - 1;  // P1, P2, P3 in order
    ui->boxes.clear();
    ASSERT_EQ(1, RegenerarSesiones());
    const auto despues = testsupport::PlacedLessons();
    EXPECT_TRUE(testsupport::CheckOnlyKeptOrTakenOff(antes, despues));
    EXPECT_EQ(despues.size() < antes.size() ? 1u : 0u, ui->boxes.size());
    for (int l : c.quedan) {
      auto deLinea = [l](const std::vector<testsupport::PlacedLesson>& v) {
        return std::count_if(v.begin(), v.end(), [l](const auto& x) { return std::get<0>(x) == l; });
      };
      EXPECT_EQ(deLinea(antes), deLinea(despues)) << "line " << l;
    }
    EXPECT_TRUE(testsupport::CheckOccupancy());
    EXPECT_TRUE(testsupport::CheckRebuildsMoveNothing(true));
  }
}

namespace {

// The placed lessons by their record's subject, group, teacher and room, at
// their cells: what the user sees of a timetable, whatever line holds them.
std::vector<std::tuple<int, int, int, int, int>> LeccionesPorClaves() {
  std::vector<std::tuple<int, int, int, int, int>> v;
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (LineaDeSesionValida(x.Linea) && x.Celda >= 0) v.emplace_back(x.NombreAsig, x.Grupo, x.Profesor, x.Aula, x.Celda);
  }
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

// Lines whose subject, group, teacher and room went to other lines, on a
// school that passes validation with every ring placed: two lines deleted
// and typed again in the other order (each stands where the other's record
// was), or one line's three hours split into two lines alike (2 + 1). Each
// lesson keeps its time on the line that now has its keys; the rebuild
// gave a line that held records before none of another line's, and all
// four lessons, or one of three, went, with a box that named none. Where a
// line holds fewer hours, the lesson that goes is named.
TEST_F(RegenerationTest, ALessonKeepsItsTimeOnTheLineThatTookItsKeysAndWhatGoesIsNamed) {
  struct Linea {
    const char *asig, *grupo, *prof, *aula, *sesi;
  };
  const struct {
    const char* que;
    std::vector<Linea> lineas;
    // The lines after the change: line k as lineas[k] (or as given), and
    // new lines after them.
    std::vector<Linea> despues;
    size_t quitadas;  // lessons that go, each named
  } casos[] = {
      {"two lines typed again in the other order",
       {{"MAT", "1A", "P1", "R1", "11"}, {"ING", "1B", "P2", "R2", "11"}},
       {{"ING", "1B", "P2", "R2", "11"}, {"MAT", "1A", "P1", "R1", "11"}},
       0},
      {"two lines of one group typed again in the other order",
       {{"MAT", "1A", "P1", "R1", "11"}, {"ING", "1A", "P2", "R2", "11"}},
       {{"ING", "1A", "P2", "R2", "11"}, {"MAT", "1A", "P1", "R1", "11"}},
       0},
      {"one line's three hours split into two lines alike",
       {{"MAT", "1A", "P1", "R1", "111"}},
       {{"MAT", "1A", "P1", "R1", "11"}, {"MAT", "1A", "P1", "R1", "1"}},
       0},
      {"one line's three hours cut to two",
       {{"MAT", "1A", "P1", "R1", "111"}, {"ING", "1B", "P2", "R2", "1"}},
       {{"MAT", "1A", "P1", "R1", "11"}, {"ING", "1B", "P2", "R2", "1"}},
       1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    testsupport::ResetModel();
    for (const char* a : {"MAT", "ING"}) testsupport::AddSubjectName(a);
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddGroup("1B", "ESO", "1", "B");
    for (const char* p : {"P1", "P2"}) testsupport::AddTeacher(p);
    for (const char* a : {"R1", "R2"}) testsupport::AddRoom(a);
    auto aLinea = [](const Linea& l) {
      static const char* const horas[] = {"0", "1", "2", "3"};
      return testsupport::LineSpec{.asig = l.asig, .grupo = l.grupo, .prof = l.prof, .aulas = {l.aula},
                                   .nhoras = horas[std::strlen(l.sesi)], .sesi = l.sesi};
    };
    for (const Linea& l : c.lineas) testsupport::AddLine(aLinea(l));
    editors::ValidacionActiva = 1;
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines(1));
    testsupport::PlaceRingsWhereTheyFit();
    for (int s = 0; s <= UltimaSesion; ++s) ASSERT_GE(Sesiones[s].Celda, 0) << "every ring placed";
    HaySolucion = 1;
    const auto antes = LeccionesPorClaves();
    const auto lecciones = testsupport::PlacedLessons();
    // The lines as the data-entry frame leaves them: the records in use
    // rewritten, new ones added.
    const int tenia = NumLineasAsig;
    for (size_t k = 0; k < c.despues.size(); ++k) {
      if (static_cast<int>(k) >= tenia) {
        testsupport::AddLine(aLinea(c.despues[k]));
        continue;
      }
      const int id = LineasAsig[k].Id;
      NumLineasAsig = static_cast<int>(k);
      testsupport::AddLine(aLinea(c.despues[k]));
      LineasAsig[k].Id = id;
      NumLineasAsig = std::max(tenia, static_cast<int>(k) + 1);
    }
    shell::SesionesActualizadas = 0;
    ui->boxes.clear();
    ASSERT_EQ(1, RegenerarSesiones());
    const auto despues = LeccionesPorClaves();
    EXPECT_TRUE(std::includes(antes.begin(), antes.end(), despues.begin(), despues.end()))
        << "a lesson stands at a time it never held";
    EXPECT_EQ(antes.size() - c.quitadas, despues.size());
    EXPECT_TRUE(testsupport::CheckOnlyKeptOrTakenOff(lecciones, testsupport::PlacedLessons()));
    if (c.quitadas == 0) {
      EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    } else {
      ASSERT_EQ(1u, ui->boxes.size());
      const std::string& texto = ui->boxes[0].text;
      size_t nombradas = 0;
      for (size_t p = texto.find("\n - "); p != std::string::npos; p = texto.find("\n - ", p + 1)) ++nombradas;
      EXPECT_EQ(c.quitadas, nombradas) << texto;
      EXPECT_NE(std::string::npos, texto.find(" - MAT 1A P1 R1")) << texto;
    }
    EXPECT_TRUE(testsupport::CheckOccupancy());
    EXPECT_TRUE(testsupport::CheckRebuildsMoveNothing(true));
  }
}

namespace {

// The hours of Monday each line's placed records cover, as (line, hour).
std::vector<std::pair<int, int>> HorasDeLineas() {
  std::vector<std::pair<int, int>> v;
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!LineaDeSesionValida(x.Linea) || x.Celda < 0) continue;
    for (int c = x.Celda; c < x.Celda + x.Longitud; c += 2) v.emplace_back(x.Linea, c / 2);
  }
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

}  // namespace

// A school that passes validation with validation on, every ring placed at
// the hours of Monday given, then lines changed as the data-entry frame
// stores them and the rebuild. A line whose teacher and room another line
// took, or whose subject was typed again, keeps its lessons at its own
// times; two lines alike whose patterns were swapped each take the lessons
// of the pattern they now have; where a change makes two lessons clash, one
// goes; a line given another group keeps none of its lessons there. A
// lesson whose keys went to a line of another shape of ring (into a
// connection or out of one) follows them where its own line's new ring
// cannot stay. The warning names exactly the lessons that went, as they
// stood.
TEST_F(RegenerationTest, EachLessonKeepsItsPlaceByTheRuleAndWhatGoesIsNamed) {
  struct Linea {
    const char *asig, *grupo, *prof, *aula, *sesi;
    std::vector<int> horas;  // the Monday hour (from 0) of each ring, in session order
    int ncon = SinValor, nconflex = SinValor;  // a fixed or flexible connection, its pattern the line's
  };
  using Horas = std::vector<std::pair<int, int>>;  // (line, Monday hour)
  struct Resultado {
    Horas quedan;     // the hours each line covers after
    Horas quitadas;   // the lessons of before that go, by line and first hour
  };
  const struct {
    const char* que;
    std::vector<Linea> lineas;
    std::vector<std::pair<int, std::map<std::string, std::string>>> cambios;  // fields typed into line k
    std::vector<Resultado> resultados;  // any one of them
  } casos[] = {
      {"line 0 takes line 1's teacher and room, line 1 gets a third",
       {{"MAT", "1A", "P1", "R1", "1", {0}}, {"MAT", "1A", "P2", "R2", "1", {1}}},
       {{0, {{"PROF", "P2"}, {"AULA0", "R2"}}}, {1, {{"PROF", "P3"}, {"AULA0", "R3"}}}},
       {{{{0, 0}, {1, 1}}, {}}}},
      {"the same with two hours each and the subject of line 1",
       {{"MAT", "1A", "P1", "R1", "11", {0, 1}}, {"LEN", "1A", "P2", "R2", "11", {2, 3}}},
       {{0, {{"ASIG", "LEN"}, {"PROF", "P2"}, {"AULA0", "R2"}}}, {1, {{"PROF", "P3"}, {"AULA0", "R3"}}}},
       {{{{0, 0}, {0, 1}, {1, 2}, {1, 3}}, {}}}},
      {"two lines alike, a double and two singles, swap their patterns",
       {{"MAT", "1A", "P1", "R1", "2", {0}}, {"MAT", "1A", "P1", "R1", "11", {2, 3}}},
       {{0, {{"SESI", "11"}}}, {1, {{"SESI", "2"}}}},
       {{{{0, 2}, {0, 3}, {1, 0}, {1, 1}}, {}}}},
      {"line 0 given the room line 1 holds at its first hour",
       {{"ING", "1B", "P1", "R3", "11", {0, 1}}, {"LEN", "1A", "P2", "R4", "1", {0}}},
       {{0, {{"AULA0", "R4"}}}},
       {{{{0, 1}, {1, 0}}, {{0, 0}}}, {{{0, 0}, {0, 1}}, {{1, 0}}}}},
      {"line 0 given the room line 1 holds at its second hour",
       {{"ING", "1B", "P1", "R3", "11", {0, 1}}, {"LEN", "1A", "P2", "R4", "1", {1}}},
       {{0, {{"AULA0", "R4"}}}},
       {{{{0, 0}, {1, 1}}, {{0, 1}}}, {{{0, 0}, {0, 1}}, {{1, 1}}}}},
      {"line 0 given the teacher line 1 has at its first hour",
       {{"ING", "1B", "P1", "R3", "11", {0, 1}}, {"LEN", "1A", "P2", "R4", "1", {0}}},
       {{0, {{"PROF", "P2"}}}},
       {{{{0, 1}, {1, 0}}, {{0, 0}}}, {{{0, 0}, {0, 1}}, {{1, 0}}}}},
      {"a line given another group",
       {{"MAT", "1A", "P1", "R1", "11", {0, 1}}, {"ING", "1B", "P2", "R2", "1", {0}}},
       {{0, {{"GRUP", "1B"}}}},
       {{{{1, 0}}, {{0, 0}, {0, 1}}}}},
      // Lines 0 and 1 pass teachers and rooms along; each one's new ring
      // finds its room taken at its own time (by lines 2 and 3, whose data
      // did not change).
      {"a loose line's teacher and room go to a line of a flexible connection",
       {{"MAT", "1A", "P1", "R1", "1", {0}},
        {"MAT", "1A", "P2", "R2", "1", {2}, SinValor, 1},
        {"LEN", "1C", "P3", "R3", "1", {0}},
        {"ING", "1C", "P4", "R1", "1", {2}}},
       {{0, {{"PROF", "P3"}, {"AULA0", "R3"}}}, {1, {{"PROF", "P1"}, {"AULA0", "R1"}}}},
       {{{{1, 0}, {2, 0}, {3, 2}}, {{1, 2}}}}},
      {"a flexible connection's teacher and room go to a loose line",
       {{"MAT", "1A", "P1", "R1", "1", {0}, SinValor, 1},
        {"MAT", "1A", "P2", "R2", "1", {2}},
        {"LEN", "1C", "P3", "R3", "1", {0}},
        {"ING", "1C", "P4", "R1", "1", {2}}},
       {{0, {{"PROF", "P3"}, {"AULA0", "R3"}}}, {1, {{"PROF", "P1"}, {"AULA0", "R1"}}}},
       {{{{1, 0}, {2, 0}, {3, 2}}, {{1, 2}}}}},
      // Line 0 stands in a fixed block with line 4: the block goes whole,
      // and line 0's lesson follows its keys.
      {"a fixed block's teacher and room go to a loose line",
       {{"MAT", "1A", "P1", "R1", "1", {0}, 1},
        {"MAT", "1A", "P2", "R2", "1", {2}},
        {"LEN", "1C", "P3", "R3", "1", {0}},
        {"ING", "1C", "P4", "R1", "1", {2}},
        {"LEN", "1B", "P4", "R4", "1", {0}, 1}},
       {{0, {{"PROF", "P3"}, {"AULA0", "R3"}}}, {1, {{"PROF", "P1"}, {"AULA0", "R1"}}}},
       {{{{1, 0}, {2, 0}, {3, 2}}, {{1, 2}, {4, 0}}}}},
      // A fixed block of two lines, one of which drops an hour: the other
      // keeps both, its second block now with an empty member.
      {"a line of a fixed block drops an hour",
       {{"MAT", "1A", "P1", "R1", "11", {0, 2}, 1}, {"LEN", "1B", "P2", "R2", "11", {0, 2}, 1}},
       {{1, {{"NHORAS", "1"}, {"SESI", "1"}, {"SESICON", "1"}}}},
       {{{{0, 0}, {0, 2}, {1, 0}}, {{1, 2}}}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    testsupport::ResetModel();
    for (const char* a : {"MAT", "LEN", "ING"}) testsupport::AddSubjectName(a);
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddGroup("1B", "ESO", "1", "B");
    testsupport::AddGroup("1C", "ESO", "1", "C");
    for (const char* p : {"P1", "P2", "P3", "P4"}) testsupport::AddTeacher(p);
    for (const char* a : {"R1", "R2", "R3", "R4"}) testsupport::AddRoom(a);
    for (const Linea& l : c.lineas) {
      static const char* const horas[] = {"0", "1", "2", "3"};
      int total = 0;
      for (const char* h = l.sesi; *h; ++h) total += *h - '0';
      const bool conectada = l.ncon != SinValor || l.nconflex != SinValor;
      testsupport::AddLine({.asig = l.asig, .grupo = l.grupo, .prof = l.prof, .aulas = {l.aula},
                            .nhoras = horas[total], .sesi = l.sesi, .ncon = l.ncon, .nconflex = l.nconflex,
                            .nivelcon = l.nconflex != SinValor ? 1 : SinValor, .sesicon = conectada ? l.sesi : ""});
    }
    editors::ValidacionActiva = 1;
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines(1));
    for (size_t l = 0; l < c.lineas.size(); ++l) {
      const std::vector<int> anillos = testsupport::RingsOfLine(static_cast<int>(l));
      ASSERT_EQ(c.lineas[l].horas.size(), anillos.size());
      for (size_t k = 0; k < anillos.size(); ++k) ColocarSesion(anillos[k], 2 * c.lineas[l].horas[k]);
    }
    for (int s = 0; s <= UltimaSesion; ++s) ASSERT_GE(Sesiones[s].Celda, 0) << "every ring placed";
    HaySolucion = 1;
    RecontarUsosAsigProf();
    const std::vector<TSesion> viejas(Sesiones, Sesiones + UltimaSesion + 1);
    const testsupport::BeforeRebuild antes = testsupport::TakeBeforeRebuild();
    {
      testsupport::TypedLines frame;
      for (const auto& [l, campos] : c.cambios) frame.Type(l, campos);
    }
    shell::SesionesActualizadas = 0;
    ui->boxes.clear();
    ASSERT_EQ(1, RegenerarSesiones());
    const auto quedan = HorasDeLineas();
    const std::vector<std::string> nombradas =
        ui->boxes.empty() ? std::vector<std::string>{} : testsupport::LessonsNamed(ui->boxes[0].text);
    auto nombres = [&](const Horas& lecciones) {
      std::vector<std::string> v;
      for (const auto& [l, h] : lecciones)
        for (const TSesion& x : viejas)
          if (x.Linea == l && x.Celda == 2 * h && x.Ordinal == 0) v.push_back(LeccionEnMensaje(x, 2));
      std::sort(v.begin(), v.end());
      return v;
    };
    EXPECT_TRUE(testsupport::CheckOccupancy());
    EXPECT_TRUE(testsupport::CheckRebuildFollowsTheRule(antes, 0));
    const auto esperado = std::find_if(c.resultados.begin(), c.resultados.end(),
                                       [&](const Resultado& r) { return r.quedan == quedan; });
    if (esperado == c.resultados.end()) {
      ADD_FAILURE() << "the lines' hours after: " << ::testing::PrintToString(quedan)
                    << "\nthe box: " << (ui->boxes.empty() ? "none" : ui->boxes[0].text);
      continue;
    }
    EXPECT_EQ(nombres(esperado->quitadas), nombradas)
        << (ui->boxes.empty() ? "no box" : ui->boxes[0].text);
    EXPECT_EQ(esperado->quitadas.empty() ? 0u : 1u, ui->boxes.size());
  }
}
