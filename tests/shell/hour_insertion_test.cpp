// A new hour by the clock: with two time frames a new hour moves no placed
// session into a clash with another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "editors/core/data_validation.h"
#include "model/records.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "shell/core/settings_file.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"

using namespace model;

namespace {

// The starts of one frame's hours (each hour's first row), in minutes.
std::vector<int> Inicios(int marco) {
  std::vector<int> v;
  for (int h = 0; h < NumHoras; ++h) v.push_back(FranjasMarco[marco][2 * h].MinutoInicio);
  return v;
}

// The placed members: line, day and half hour, sorted (a ring split by the
// new hour gives the same members).
using Colocaciones = std::vector<std::tuple<int, int, int>>;
Colocaciones Colocados() {
  Colocaciones v;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea != SinValor && Sesiones[s].Celda >= 0)
      v.emplace_back(Sesiones[s].Linea, DiaDeCelda(Sesiones[s].Celda), FranjaDeCelda(Sesiones[s].Celda));
  std::sort(v.begin(), v.end());
  return v;
}

// The placements a new hour a gives: each member from the hour on two half
// hours later.
Colocaciones TrasNuevaHora(Colocaciones v, int a) {
  for (auto& [linea, dia, franja] : v)
    if (franja >= 2 * a) franja += 2;
  std::sort(v.begin(), v.end());
  return v;
}

::testing::AssertionResult Sano() {
  if (auto r = testsupport::CheckOccupancy(); !r) return r;
  if (auto r = testsupport::CheckJudgeKeepsEveryRing(); !r) return r;
  if (auto r = testsupport::CheckNoClashesByClockTime(); !r) return r;
  return testsupport::CheckPeriodTablesInOrder();
}

// The one-hour session of a line, placed with its start on celda.
int Colocar(int linea, int celda) {
  const int s = testsupport::RingsOfLine(linea).at(0);
  ColocarSesion(s, celda);
  return s;
}

class HourInsertionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editors::ValidacionActiva = 0;
    shell::VersionHorario = 'K';
  }
  void TearDown() override { editors::ValidacionActiva = 1; }

  // Ends the set-up of a school whose tables are laid: sessions built, the
  // tables held for every hour, as after opening a document.
  void Preparar(bool medias) {
    MediasHoras = medias;
    if (medias) shell::PartirHoras(FranjasMarco, NumHoras, true);
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    shell::HorasFranjas = NumHoras;
  }
  platform::ScopedRecordingUi ui;
};

// Frame 0 in hours from 09:00, frame 1 in 45-minute periods from 07:30; one
// teacher has frame 1's 08:15 period and frame 0's 09:00 hour. A new second
// hour moves frame 1's 08:15 lesson on, but not onto the 09:00 hour, which
// stays: the later periods of both frames move past it, by one delay, and
// both lessons stay placed.
TEST_F(HourInsertionTest, ANewHourMovesNoPlacedSessionIntoAClash) {
  testsupport::ResetModel();
  for (const char* asig : {"MAT", "LEN"}) testsupport::AddSubjectName(asig);
  testsupport::AddTeacher("P");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddGroup("1B", "ESO", "1", "B", 1);
  testsupport::AddRoom("A1");
  testsupport::AddRoom("A2");
  const int mat = testsupport::AddLine(
      {.asig = "MAT", .grupo = "1A", .prof = "P", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"});
  const int len = testsupport::AddLine(
      {.asig = "LEN", .grupo = "1B", .prof = "P", .aulas = {"A2"}, .nhoras = "1", .sesi = "1"});
  DosMarcos = 1;
  testsupport::SetPeriods(0, {540, 600, 660, 720, 780, 840}, {60, 60, 60, 60, 60, 60});
  testsupport::SetPeriods(1, {450, 495, 540, 585, 630, 675}, {45, 45, 45, 45, 45, 45});
  Preparar(false);
  const int sMat = Colocar(mat, CeldaDeDiaFranja(0, 0));  // 09:00-10:00
  const int sLen = Colocar(len, CeldaDeDiaFranja(0, 2));  // 08:15-09:00
  ASSERT_GE(Sesiones[sMat].Celda, 0);
  ASSERT_GE(Sesiones[sLen].Celda, 0);
  HaySolucion = 1;
  const Colocaciones esperadas = TrasNuevaHora(Colocados(), 1);

  shell::InsertarHora(1);
  ASSERT_EQ(7, NumHoras);
  EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
  EXPECT_EQ(esperadas, Colocados());
  EXPECT_TRUE(Sano());
  // Each new hour has the times of the hour it goes before; the lesson of
  // 08:15 lands at 10:00, past the 09:00 hour, and frame 0's later hours
  // come as much later.
  EXPECT_EQ((std::vector<int>{540, 600, 705, 765, 825, 885, 945}), Inicios(0));
  EXPECT_EQ((std::vector<int>{450, 495, 600, 645, 690, 735, 780}), Inicios(1));
}

}  // namespace
