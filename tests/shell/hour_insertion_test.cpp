// A new hour and its deletion by the clock: with two time frames a new hour
// moves no placed session into a clash with another, and deleting the hour
// again gives every period time and every placement back, in whole and half
// hours, with one frame and with two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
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

// Every row of both frames over the grid's hours: start, length and text.
std::vector<std::string> Periodos() {
  std::vector<std::string> v;
  for (int m = 0; m < NumMarcos; ++m)
    for (int k = 0; k < 2 * NumHoras; ++k) {
      const TFranjaMarco& f = FranjasMarco[m][k];
      v.push_back(std::to_string(m) + "/" + std::to_string(k) + " " + std::string(f.Inicio.Texto, f.Inicio.Longitud) +
                  "+" + std::string(f.Duracion.Texto, f.Duracion.Longitud) + " " +
                  std::string(f.Texto, strnlen(f.Texto, sizeof f.Texto)));
    }
  return v;
}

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

// Inserting an hour and deleting it again gives every period time and every
// placement back: the later hours move back as far as the new hour moved
// them, in each frame.
TEST_F(HourInsertionTest, DeletingANewHourGivesEveryPeriodAndPlacementBack) {
  struct Caso {
    const char* que;
    bool medias, dosMarcos;
    int hora;
  } const casos[] = {
      {"whole hours, one frame, second hour", false, false, 1},
      {"half hours, one frame, fourth hour", true, false, 3},
      {"whole hours, two frames, first hour", false, true, 0},
      {"whole hours, two frames, second hour", false, true, 1},
      {"half hours, two frames, third hour", true, true, 2},
      {"half hours, two frames, after the last hour", true, true, 6},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    testsupport::BuildTinySchool();
    // Frame 0 from 09:00 with a break after the third hour; frame 1 in
    // 45-minute periods from 07:30, with a text on one row.
    testsupport::SetPeriods(0, {540, 600, 660, 750, 810, 870}, {60, 60, 60, 60, 60, 60});
    testsupport::SetPeriods(1, {450, 495, 540, 585, 630, 675}, {45, 45, 45, 45, 45, 45});
    std::strcpy(FranjasMarco[0][6].Texto, "Tras recreo");
    if (c.dosMarcos) {
      DosMarcos = 1;
      Grupos[1].BANDAH = 1;
    }
    Preparar(c.medias);
    ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
    HaySolucion = 1;
    const std::vector<std::string> periodos = Periodos();
    const Colocaciones colocadas = Colocados();

    shell::InsertarHora(c.hora);
    ASSERT_EQ(7, NumHoras);
    EXPECT_EQ(TrasNuevaHora(colocadas, c.hora), Colocados());
    EXPECT_TRUE(Sano());
    shell::EliminarHora(c.hora);
    ASSERT_EQ(6, NumHoras);
    EXPECT_EQ(periodos, Periodos());
    EXPECT_EQ(colocadas, Colocados());
    EXPECT_TRUE(Sano());
    EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    ui->boxes.clear();
  }
}

// Random two-frame schools: period tables in whole or half hours, frame 1 a
// quarter, a half or three quarters of an hour after frame 0, the two with
// periods of their own lengths and breaks of their own (so that a later
// period of frame 1 can end before an earlier hour of frame 0 begins);
// lessons placed at random through the judge, with three teachers and three
// rooms shared across the frames. A new hour k takes no placed session off
// and moves each one with its hour; deleting hour k then gives every period
// time and every placement back. The occupancy and the judge hold after
// each step.
TEST_F(HourInsertionTest, RandomTwoFrameSchoolsGetEverythingBackAfterInsertingAndDeletingAnHour) {
  constexpr int Escuelas = 24, HorasPorEscuela = 2;
  std::mt19937 azar(20240611u);
  auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
  auto uno = [&](std::initializer_list<int> valores) {
    return *(valores.begin() + entre(0, static_cast<int>(valores.size()) - 1));
  };
  const char* asignaturas[] = {"MAT", "LEN", "ING", "CIE"};
  const char* profesores[] = {"P1", "P2", "P3"};
  const char* aulas[] = {"A1", "A2", "LAB"};
  const char* grupos[] = {"1A", "1B", "2A", "2B"};
  // Session shapes: one hour, a two-hour block, two single hours, and in
  // half-hour mode an hour and a half.
  const char* nhoras[] = {"1", "2", "2", "1\xBD"};
  const char* sesi[] = {"1", "2", "11", "1\xBD"};
  for (int e = 0; e < Escuelas; ++e) {
    const bool medias = e % 2 == 1;
    testsupport::ResetModel();
    NumDias = 2;
    NumHoras = entre(5, 8);
    for (const char* a : asignaturas) testsupport::AddSubjectName(a);
    for (const char* p : profesores) testsupport::AddTeacher(p);
    for (const char* a : aulas) testsupport::AddRoom(a);
    for (int g = 0; g < 4; ++g) testsupport::AddGroup(grupos[g], "ESO", g < 2 ? "1" : "2", g % 2 ? "B" : "A", g % 2);
    for (int g = 0; g < 4; ++g)
      for (const char* asig : asignaturas) {
        const int forma = entre(0, medias ? 3 : 2);
        testsupport::AddLine({.asig = asig,
                              .grupo = grupos[g],
                              .prof = profesores[entre(0, 2)],
                              .aulas = {aulas[entre(0, 2)]},
                              .nhoras = nhoras[forma],
                              .sesi = sesi[forma]});
      }
    DosMarcos = 1;
    for (int m = 0; m < NumMarcos; ++m) {
      const int largo = m == 0 ? uno({50, 55, 60}) : uno({30, 40, 45, 50, 55, 60});
      const int recreo = entre(1, NumHoras - 1), pausa = m == 0 ? uno({0, 30, 60, 90}) : uno({0, 15, 30});
      int t = m == 0 ? uno({480, 510, 540}) : FranjasMarco[0][0].MinutoInicio + uno({15, 30, 45});
      std::vector<int> inicios;
      for (int h = 0; h < NumHoras; ++h, t += largo) {
        if (h == recreo) t += pausa;
        inicios.push_back(t);
      }
      testsupport::SetPeriods(m, inicios, std::vector<int>(inicios.size(), largo));
    }
    Preparar(medias);
    const int unidad = medias ? 1 : 2;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea != SinValor && BuscarPrimerMiembro(s) == s)
        for (int intento = 0; intento < 8 && Sesiones[s].Celda == NoColocada; ++intento)
          ColocarSesion(s, unidad * entre(0, NumDias * 2 * NumHoras / unidad - 1));
    HaySolucion = 1;
    SCOPED_TRACE("school " + std::to_string(e) + ": " + std::to_string(NumHoras) + " hours" +
                 (medias ? " in halves" : ""));
    ASSERT_TRUE(Sano());
    const Colocaciones colocadas = Colocados();
    ASSERT_GT(colocadas.size(), 12u);
    const std::vector<std::string> periodos = Periodos();
    for (int vez = 0; vez < HorasPorEscuela; ++vez) {
      const int k = entre(0, NumHoras);
      SCOPED_TRACE("hour " + std::to_string(k));
      shell::InsertarHora(k);
      EXPECT_EQ(TrasNuevaHora(colocadas, k), Colocados());
      EXPECT_TRUE(Sano());
      shell::EliminarHora(k);
      EXPECT_EQ(periodos, Periodos());
      EXPECT_EQ(colocadas, Colocados());
      EXPECT_TRUE(Sano());
      EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
      if (HasFailure()) return;
    }
  }
}

}  // namespace
