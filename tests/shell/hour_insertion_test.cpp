// A new hour and its deletion by the clock: with two time frames a new hour
// moves no placed session into a clash with another, and deleting the hour
// again gives every period time and every placement back, in whole and half
// hours, with one frame and with two. No structure edit takes a session off
// outside the hour or day it deletes without asking first, and Cancelar
// leaves the document as it was.
//
// TESALUMA_SEMILLA_ESTRUCTURA sets the seed of the random structure edits,
// TESALUMA_PASOS_ESTRUCTURA their steps per school.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "database/core/error_table.h"
#include "editors/core/data_validation.h"
#include "model/clock_occupancy.h"
#include "model/data_check.h"
#include "model/records.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "shell/core/settings_file.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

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

::testing::AssertionResult OcupacionSana() {
  if (auto r = testsupport::CheckOccupancy(); !r) return r;
  if (auto r = testsupport::CheckJudgeKeepsEveryRing(); !r) return r;
  if (auto r = testsupport::CheckNoClashesByClockTime(); !r) return r;
  if (auto r = testsupport::CheckUseCounters(); !r) return r;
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
  // One-hour lessons MAT 1A (teacher P1, room A1) and LEN 1B (P2, A2) in
  // the default periods, their sessions built and not placed: the two lines.
  std::pair<int, int> DosLineasDeDosProfesores() {
    testsupport::ResetModel();
    for (const char* asig : {"MAT", "LEN"}) testsupport::AddSubjectName(asig);
    for (const char* prof : {"P1", "P2"}) testsupport::AddTeacher(prof);
    for (int p = 0; p < NumProfesores; ++p) std::strcpy(Profesores[p].DEPART, "-");
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddGroup("1B", "ESO", "1", "B");
    testsupport::AddRoom("A1");
    testsupport::AddRoom("A2");
    const int mat = testsupport::AddLine(
        {.asig = "MAT", .grupo = "1A", .prof = "P1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"});
    const int len = testsupport::AddLine(
        {.asig = "LEN", .grupo = "1B", .prof = "P2", .aulas = {"A2"}, .nhoras = "1", .sesi = "1"});
    testsupport::FillDefaultPeriods();
    Preparar(false);
    return {mat, len};
  }
  platform::ScopedRecordingUi ui;
};

// Teacher P's one-hour lessons MAT 1A (frame 0, room A1) and LEN 1B (frame 1,
// room A2), with two frames; the caller lays the period tables. Returns the
// two lines.
std::pair<int, int> DosClasesDeUnProfesor() {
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
  return {mat, len};
}

// Frame 0 in hours from 09:00, frame 1 in 45-minute periods from 07:30; one
// teacher has frame 1's 08:15 period and frame 0's 09:00 hour. A new second
// hour moves frame 1's 08:15 lesson on, but not onto the 09:00 hour, which
// stays: the later periods of both frames move past it, by one delay, and
// both lessons stay placed.
TEST_F(HourInsertionTest, ANewHourMovesNoPlacedSessionIntoAClash) {
  const auto [mat, len] = DosClasesDeUnProfesor();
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
  EXPECT_TRUE(OcupacionSana());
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
    EXPECT_TRUE(OcupacionSana());
    shell::EliminarHora(c.hora);
    ASSERT_EQ(6, NumHoras);
    EXPECT_EQ(periodos, Periodos());
    EXPECT_EQ(colocadas, Colocados());
    EXPECT_TRUE(OcupacionSana());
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
    ASSERT_TRUE(OcupacionSana());
    const Colocaciones colocadas = Colocados();
    ASSERT_GT(colocadas.size(), 12u);
    const std::vector<std::string> periodos = Periodos();
    for (int vez = 0; vez < HorasPorEscuela; ++vez) {
      const int k = entre(0, NumHoras);
      SCOPED_TRACE("hour " + std::to_string(k));
      shell::InsertarHora(k);
      EXPECT_EQ(TrasNuevaHora(colocadas, k), Colocados());
      EXPECT_TRUE(OcupacionSana());
      shell::EliminarHora(k);
      EXPECT_EQ(periodos, Periodos());
      EXPECT_EQ(colocadas, Colocados());
      EXPECT_TRUE(OcupacionSana());
      EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
      if (HasFailure()) return;
    }
  }
}

// Frame 0 on the hour from 08:00, frame 1 at half past, 60 minutes each;
// teacher P has frame 1's 08:30 lesson (first hour) and frame 0's 10:00
// lesson (third hour). Deleting the empty second hour would move the 10:00
// lesson onto the 08:30 one if the later periods moved up a whole hour: they
// move up half an hour, as far as meets nothing, and both lessons stay,
// without a question. The half hour left between the hours is told, with the
// times the later hours start at now.
TEST_F(HourInsertionTest, DeletingAnHourMovesTheLaterPeriodsUpOnlyAsFarAsMeetsNothing) {
  const auto [mat, len] = DosClasesDeUnProfesor();
  testsupport::SetPeriods(0, {480, 540, 600, 660, 720, 780}, {60, 60, 60, 60, 60, 60});
  testsupport::SetPeriods(1, {510, 570, 630, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  Preparar(false);
  const int sLen = Colocar(len, CeldaDeDiaFranja(0, 0));  // 08:30-09:30
  const int sMat = Colocar(mat, CeldaDeDiaFranja(0, 4));  // 10:00-11:00
  ASSERT_GE(Sesiones[sLen].Celda, 0);
  ASSERT_GE(Sesiones[sMat].Celda, 0);
  HaySolucion = 1;

  shell::EliminarHora(1);
  ASSERT_EQ(5, NumHoras);
  // The gap is told, with the times the later hours start at now.
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_EQ(platform::Buttons::Ok, ui->boxes[0].buttons);
  EXPECT_NE(std::string::npos, ui->boxes[0].text.find("hueco")) << ui->boxes[0].text;
  EXPECT_NE(std::string::npos, ui->boxes[0].text.find("\nMarco 0: 09:30, 10:30, 11:30, 12:30\nMarco 1: 10:00, 11:00, "
                                                      "12:00, 13:00"))
      << ui->boxes[0].text;
  Colocaciones esperadas{{len, 0, 0}, {mat, 0, 2}};
  std::sort(esperadas.begin(), esperadas.end());
  EXPECT_EQ(esperadas, Colocados());
  EXPECT_TRUE(OcupacionSana());
  // The 10:00 lesson now starts at 09:30, when the 08:30 one ends.
  EXPECT_EQ((std::vector<int>{480, 570, 630, 690, 750}), Inicios(0));
  EXPECT_EQ((std::vector<int>{510, 600, 660, 720, 780}), Inicios(1));
}

// Frame 0 in hours from 07:00, frame 1 from 08:00; gym G holds two classes
// in frame 0's second hour (08:00-09:00) and one in every other cell. Frame
// 1's first hour lies at those minutes, so EF 2A and EF 2B both have the gym
// there. A new second hour puts frame 0's new cells (one class) at 08:00 and
// moves the larger one away, so one of the two must leave the gym: the
// program asks first, naming it. Cancelar leaves the document's bytes, the
// period tables and the shape as they were; Aceptar takes that one off and
// nothing else.
TEST_F(HourInsertionTest, ANewHourAsksBeforeARoomLosesTheOtherFramesLargerCapacity) {
  testsupport::ResetModel();
  for (const char* asig : {"MAT", "EF"}) testsupport::AddSubjectName(asig);
  for (const char* prof : {"P1", "P2", "P3"}) testsupport::AddTeacher(prof);
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddGroup("2A", "ESO", "2", "A", 1);
  testsupport::AddGroup("2B", "ESO", "2", "B", 1);
  testsupport::AddRoom("A1");
  const int gimnasio = testsupport::AddRoom("G");
  const int mat = testsupport::AddLine(
      {.asig = "MAT", .grupo = "1A", .prof = "P1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"});
  const int ef2A = testsupport::AddLine(
      {.asig = "EF", .grupo = "2A", .prof = "P2", .aulas = {"G"}, .nhoras = "1", .sesi = "1"});
  const int ef2B = testsupport::AddLine(
      {.asig = "EF", .grupo = "2B", .prof = "P3", .aulas = {"G"}, .nhoras = "1", .sesi = "1"});
  std::memset(Aulas[gimnasio].Cuadro, '1', CeldasPorCapa);
  for (int d = 0; d < NumDias; ++d)
    for (int k : {2, 3}) Aulas[gimnasio].Cuadro[CeldaDeDiaFranja(d, k)] = '2';
  DosMarcos = 1;
  testsupport::SetPeriods(0, {420, 480, 540, 600, 660, 720}, {60, 60, 60, 60, 60, 60});
  testsupport::SetPeriods(1, {480, 540, 600, 660, 720, 780}, {60, 60, 60, 60, 60, 60});
  Preparar(false);
  Colocar(mat, CeldaDeDiaFranja(1, 0));
  Colocar(ef2A, CeldaDeDiaFranja(0, 0));
  Colocar(ef2B, CeldaDeDiaFranja(0, 0));
  HaySolucion = 1;
  const Colocaciones colocadas = Colocados();
  ASSERT_EQ(3u, colocadas.size());
  ASSERT_TRUE(OcupacionSana());
  const std::string imagen = shell::ImagenModelo();
  const std::vector<std::string> periodos = Periodos();

  ui->answers.push_back(platform::Answer::Cancel);
  shell::InsertarHora(1);
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_EQ(platform::Buttons::OkCancel, ui->boxes[0].buttons);
  EXPECT_NE(std::string::npos, ui->boxes[0].text.find("EF 2")) << ui->boxes[0].text;
  EXPECT_EQ(6, NumHoras);
  EXPECT_EQ(imagen, shell::ImagenModelo());
  EXPECT_EQ(periodos, Periodos());
  EXPECT_EQ(colocadas, Colocados());
  EXPECT_TRUE(OcupacionSana());

  ui->boxes.clear();
  ui->answers.push_back(platform::Answer::Ok);
  shell::InsertarHora(1);
  ASSERT_EQ(1u, ui->boxes.size()) << ui->boxes[1].text;
  EXPECT_EQ(platform::Buttons::OkCancel, ui->boxes[0].buttons);
  EXPECT_EQ(7, NumHoras);
  const Colocaciones ahora = Colocados();
  ASSERT_EQ(2u, ahora.size());
  EXPECT_EQ(std::make_tuple(mat, 1, 0), ahora[0]);
  // The one that left is the one named.
  const int queda = std::get<0>(ahora[1]);
  ASSERT_TRUE(queda == ef2A || queda == ef2B);
  EXPECT_EQ(std::make_tuple(queda, 0, 0), ahora[1]);
  const std::string sale = queda == ef2A ? "EF 2B" : "EF 2A";
  EXPECT_NE(std::string::npos, ui->boxes[0].text.find(sale)) << ui->boxes[0].text;
  EXPECT_EQ(std::string::npos, ui->boxes[0].text.find(queda == ef2A ? "EF 2A" : "EF 2B")) << ui->boxes[0].text;
  EXPECT_TRUE(OcupacionSana());
}

// A teacher changed on a line while the sessions were not rebuilt yet (the
// views rebuild them when next shown): LEN 1B now has MAT 1A's teacher at
// the same hour. A structure edit rebuilds the sessions over the data as
// they are, and its question says that the change of the data takes one of
// the two off, not the new structure, which takes nothing: so too once the
// document is saved, or saved and opened again, since a save does not
// rebuild and the file holds both lessons at that hour (before, a document
// as last read or saved was taken to hold the sessions its data build, and
// the lesson was named under the new structure). Cancelar gives every byte
// back and leaves the sessions to be rebuilt, so the views show the double
// booking's removal again; before, they were marked up to date and the
// double booking stayed hidden. Aceptar keeps the rebuilt timetable. The
// sessions the first rebuild left stand where the new hour moves them, so
// the rebuild after the move waits for Aceptar: Cancelar rebuilt twice.
TEST_F(HourInsertionTest, ADataChangeNotYetRebuiltIsNamedAsSuchAndCancelarLeavesItToRebuild) {
  enum class Documento { SinGuardar, Guardado, Reabierto };
  testsupport::TempStartFolder dir;
  // A document open in the program, as the save and the reading leave it.
  struct Cargado {
    const int antes = shell::HorarioCargado;
    ~Cargado() { shell::HorarioCargado = antes; }
  } cargado;
  for (const Documento documento : {Documento::SinGuardar, Documento::Guardado, Documento::Reabierto})
    for (const bool aceptar : {false, true}) {
      SCOPED_TRACE(std::string(documento == Documento::SinGuardar ? "unsaved"
                               : documento == Documento::Guardado ? "saved"
                                                                  : "saved and opened again") +
                   (aceptar ? ", Aceptar" : ", Cancelar"));
      const auto [mat, len] = DosLineasDeDosProfesores();
      shell::HorarioCargado = 1;
      Colocar(mat, CeldaDeDiaFranja(1, 2));
      Colocar(len, CeldaDeDiaFranja(1, 2));
      HaySolucion = 1;
      shell::SesionesActualizadas = 1;
      ASSERT_EQ(2u, Colocados().size());
      // The data-entry frame's edit.
      std::strcpy(LineasAsig[len].PROF, "P1");
      shell::SesionesActualizadas = 0;
      if (documento != Documento::SinGuardar) {
        const std::string ruta = dir.file("datos.DAT");
        shell::FijarArchivoActual(ruta);
        ASSERT_EQ(1, shell::GuardarHorario(nullptr));
        std::string motivo;
        if (documento == Documento::Reabierto) ASSERT_EQ(1, shell::LeerHorario(ruta.c_str(), &motivo)) << motivo;
        ASSERT_EQ(2u, Colocados().size());
      }
      const std::string imagen = shell::ImagenModelo();
      ui->boxes.clear();
      ui->statusTexts.clear();
      ui->answers = {aceptar ? platform::Answer::Ok : platform::Answer::Cancel};
      EXPECT_EQ(aceptar, shell::InsertarHora(NumHoras));
      // The rebuilds the edit ran (each shows its first step): over the data
      // before the move, and after it only when Aceptar keeps the edit.
      const auto reconstrucciones = std::count_if(ui->statusTexts.begin(), ui->statusTexts.end(), [](const auto& t) {
        return t.second.size() >= 4 && t.second.compare(t.second.size() - 4, 4, " 1/4") == 0;
      });
      EXPECT_EQ(aceptar ? 2 : 1, reconstrucciones);
      ASSERT_EQ(1u, ui->boxes.size());
      const std::string& pregunta = ui->boxes[0].text;
      EXPECT_EQ(platform::Buttons::OkCancel, ui->boxes[0].buttons);
      EXPECT_NE(std::string::npos, pregunta.find("cambios efectuados en los datos")) << pregunta;
      EXPECT_EQ(std::string::npos, pregunta.find("nueva estructura")) << pregunta;
      if (!aceptar) {
        EXPECT_EQ(0, shell::SesionesActualizadas);
        EXPECT_EQ(imagen, shell::ImagenModelo());
        EXPECT_EQ(6, NumHoras);
        EXPECT_EQ(2u, Colocados().size());
      } else {
        EXPECT_EQ(1, shell::SesionesActualizadas);
        EXPECT_EQ(7, NumHoras);
        const Colocaciones quedan = Colocados();
        ASSERT_EQ(1u, quedan.size());
        EXPECT_NE(std::string::npos, pregunta.find(std::get<0>(quedan[0]) == mat ? "LEN 1B" : "MAT 1A")) << pregunta;
      }
      EXPECT_TRUE(OcupacionSana());
    }
}

// A data change not yet rebuilt that the data check refuses (a line's
// teacher changed and its hours no longer those of its sessions): the
// rebuild before the move fails and puts the sessions, their occupancy and
// the derived tables back as the edit's copy took them, and the edit moves
// them as they stood; its rebuild after the move is refused too.
TEST_F(HourInsertionTest, ADataChangeTheDataCheckRefusesLeavesTheSessionsAsTheyStoodBeforeTheMove) {
  const auto [mat, len] = DosLineasDeDosProfesores();
  Colocar(mat, CeldaDeDiaFranja(1, 2));
  Colocar(len, CeldaDeDiaFranja(2, 4));
  HaySolucion = 1;
  shell::SesionesActualizadas = 1;
  const Colocaciones antes = Colocados();
  ASSERT_EQ(2u, antes.size());
  std::strcpy(LineasAsig[len].PROF, "P1");
  std::strcpy(LineasAsig[len].NHORAS, "2");
  shell::SesionesActualizadas = 0;
  ui->boxes.clear();
  ui->answers = {platform::Answer::Ok, platform::Answer::Ok, platform::Answer::Ok};
  // The data check runs the validators, as in the program.
  editors::ValidacionActiva = 1;
  EXPECT_TRUE(shell::InsertarHora(1));
  EXPECT_EQ(7, NumHoras);
  // No rebuild went through.
  EXPECT_EQ(0, shell::SesionesActualizadas);
  EXPECT_EQ(TrasNuevaHora(antes, 1), Colocados());
  EXPECT_TRUE(OcupacionSana());
}

// A document whose sessions stand as its data build them: the first
// structure edit after opening rebuilds them once, after the move, as an
// edit of sessions a view rebuilt does (the working texts of the
// preparations it runs tell how many rebuilds ran). Before, it rebuilt them
// over the unchanged data first as well. A teacher changed on a line after
// opening is still rebuilt first (and a file saved after such a change,
// ADataChangeNotYetRebuiltIsNamedAsSuch...).
TEST_F(HourInsertionTest, TheFirstEditAfterOpeningRebuildsTheSessionsOnce) {
  testsupport::TempStartFolder dir;
  testsupport::ResetModel();
  const testsupport::TinySchool escuela = testsupport::BuildTinySchool();
  testsupport::FillDefaultPeriods();
  Preparar(false);
  Colocar(escuela.lineas[0], CeldaDeDiaFranja(0, 0));
  Colocar(escuela.lineas[6], CeldaDeDiaFranja(1, 4));
  HaySolucion = 1;
  for (int p = 0; p < NumProfesores; ++p)
    if (!Profesores[p].DEPART[0]) std::strcpy(Profesores[p].DEPART, "-");
  const std::string ruta = dir.file("estructura.DAT");
  shell::FijarArchivoActual(ruta);
  ASSERT_EQ(1, shell::GuardarHorario(nullptr));
  // The working texts of a new hour after opening; marcadas: the sessions
  // marked up to date first; cambio: a line's teacher changed first.
  auto textos = [&](bool marcadas, bool cambio) {
    std::string motivo;
    EXPECT_EQ(1, shell::LeerHorario(ruta.c_str(), &motivo)) << motivo;
    if (marcadas) shell::SesionesActualizadas = 1;
    if (cambio) std::strcpy(LineasAsig[escuela.lineas[1]].PROF, "PR4");
    ui->statusTexts.clear();
    ui->boxes.clear();
    ui->answers = {platform::Answer::Ok};
    EXPECT_TRUE(shell::InsertarHora(2));
    EXPECT_EQ(7, NumHoras);
    EXPECT_TRUE(OcupacionSana());
    return ui->statusTexts.size();
  };
  const size_t unaVez = textos(true, false);
  EXPECT_GT(unaVez, 0u);
  EXPECT_EQ(unaVez, textos(false, false));
  EXPECT_GT(textos(false, true), unaVez);
}

// The seed and the steps per school of the random structure edits.
uint32_t SemillaEstructura() {
  const char* s = std::getenv("TESALUMA_SEMILLA_ESTRUCTURA");
  return s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : 20261215u;
}
int PasosEstructura() {
  const char* s = std::getenv("TESALUMA_PASOS_ESTRUCTURA");
  return s ? std::atoi(s) : 24;
}

// The placed members a structure edit keeps, at the day and slot it moves
// them to: mover gives the new (day, slot) of an old one, day -1 for one
// deleted, and a ring with a member there goes whole.
// The placed members an edit keeps, at the cells mover gives them; with
// salen, the members of the rings it takes off (a member where mover gives
// no day) at the cells they had.
Colocaciones QueQuedan(const std::function<std::pair<int, int>(int dia, int franja)>& mover,
                       Colocaciones* salen = nullptr) {
  Colocaciones v;
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].Linea == SinValor || Sesiones[s].Celda < 0 || BuscarPrimerMiembro(s) != s) continue;
    Colocaciones anillo;
    bool entero = true;
    RecorrerAnillo(s, [&](int m) {
      const TSesion& x = Sesiones[m];
      if (x.Linea == SinValor || x.Celda < 0) return true;
      const auto [dia, franja] = mover(DiaDeCelda(x.Celda), FranjaDeCelda(x.Celda));
      entero = entero && dia >= 0;
      anillo.emplace_back(x.Linea, dia, franja);
      if (salen) salen->emplace_back(x.Linea, DiaDeCelda(x.Celda), FranjaDeCelda(x.Celda));
      return true;
    });
    if (!entero) continue;
    v.insert(v.end(), anillo.begin(), anillo.end());
    if (salen) salen->resize(salen->size() - anillo.size());
  }
  std::sort(v.begin(), v.end());
  return v;
}

std::string Abrev(const char* texto) { return std::string(texto, strnlen(texto, LongAbrev)); }

// Random two-frame schools, in whole or half hours, with rooms that hold one
// to three classes, differently in each cell, shared across the frames; a
// random sequence of placings, removals and structure edits (a new hour, a
// deleted hour, a new day, a deleted day), each question answered at
// random. After every edit: what lay outside the deleted hour or day is
// where the edit moved it, unless the question named it and was accepted,
// and what lay in it (with the rest of its ring) went only when the
// question named it and was accepted;
// Cancelar leaves the document's bytes, the period tables and the shape as
// they were; no other message is shown; and the occupancy, the judge and
// the clock reference hold.
TEST_F(HourInsertionTest, RandomStructureEditsTakeOffNothingOutsideWithoutAsking) {
  // With validation on, as the program runs.
  editors::ValidacionActiva = 1;
  constexpr int Escuelas = 8;
  const int pasos = PasosEstructura();
  const uint32_t semilla = SemillaEstructura();
  std::mt19937 azar(semilla);
  auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
  auto uno = [&](std::initializer_list<int> valores) {
    return *(valores.begin() + entre(0, static_cast<int>(valores.size()) - 1));
  };
  // Most lines share the gym, so that it often holds two or three classes.
  const char* asignaturas[] = {"MAT", "LEN", "ING", "EF"};
  const char* profesores[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"};
  const char* aulas[] = {"G", "G", "A1"};
  const char* grupos[] = {"1A", "1B", "2A", "2B", "2C", "2D"};
  const char* nhoras[] = {"1", "2", "2", "1\xBD"};
  const char* sesi[] = {"1", "2", "11", "1\xBD"};
  int preguntas = 0, aceptadas = 0;
  for (int e = 0; e < Escuelas; ++e) {
    const bool medias = entre(0, 1) == 1;
    testsupport::ResetModel();
    NumDias = 2;
    NumHoras = entre(4, 6);
    for (const char* a : asignaturas) testsupport::AddSubjectName(a);
    for (const char* p : profesores) testsupport::AddTeacher(p);
    for (const char* a : {"G", "A1"}) testsupport::AddRoom(a);
    // Two groups in one frame, four in the other.
    const int marcoMayor = entre(0, 1);
    for (int g = 0; g < 6; ++g)
      testsupport::AddGroup(grupos[g], "ESO", g < 2 ? "1" : "2", grupos[g] + 1, g < 2 ? 1 - marcoMayor : marcoMayor);
    for (const char* grupo : grupos)
      for (const char* asig : asignaturas) {
        const int forma = entre(0, medias ? 3 : 2);
        testsupport::AddLine({.asig = asig,
                              .grupo = grupo,
                              .prof = profesores[entre(0, 7)],
                              .aulas = {aulas[entre(0, 2)]},
                              .nhoras = nhoras[forma],
                              .sesi = sesi[forma]});
      }
    // Each hour of a room holds one to three classes, or each half hour, or
    // the hours hold one and three by turns (so that a frame an hour after
    // the other has three places where its own cells give one).
    const int capacidades = entre(0, 2);
    for (int a = 0; a < NumAulas; ++a)
      for (int c = 0; c < CeldasPorCapa; ++c)
        Aulas[a].Cuadro[c] = capacidades == 2 ? "13"[c / 2 % 2] : "123"[entre(0, 2)];
    if (capacidades == 0)
      for (int a = 0; a < NumAulas; ++a)
        for (int c = 1; c < CeldasPorCapa; c += 2) Aulas[a].Cuadro[c] = Aulas[a].Cuadro[c - 1];
    // Frame 1 often an hour later or earlier with periods as long as frame
    // 0's, so that a period of one frame lies within the other's.
    DosMarcos = 1;
    const int retraso = uno({-60, 15, 30, 45, 60, 60});
    for (int m = 0; m < NumMarcos; ++m) {
      const int largo = m == 0                ? uno({50, 60})
                        : retraso % 60 == 0 ? FranjasMarco[0][0].MinutosDuracion
                                            : uno({30, 45, 60});
      const int recreo = entre(1, NumHoras - 1), pausa = m == 0 ? uno({0, 30}) : uno({0, 15, 30});
      int t = m == 0 ? uno({480, 540}) : FranjasMarco[0][0].MinutoInicio + retraso;
      std::vector<int> inicios;
      for (int h = 0; h < NumHoras; ++h, t += largo) {
        if (h == recreo) t += pausa;
        inicios.push_back(t);
      }
      testsupport::SetPeriods(m, inicios, std::vector<int>(inicios.size(), largo));
    }
    Preparar(medias);
    // The school passes the data check, as the program runs it when a
    // rebuild follows a change of the data.
    model::HacerComprobaciones = 1;
    ASSERT_EQ(1, model::RegenerarSesiones()) << "school " << e << ", seed " << semilla;
    ASSERT_EQ(0, database::HayErrores) << "school " << e << ", seed " << semilla;
    const int unidad = medias ? 1 : 2;
    // Every ring not placed gets a few tries at random cells, so that the
    // gym is often full.
    auto colocarAlgo = [&] {
      for (int s = 0; s <= UltimaSesion; ++s)
        for (int intento = 0; intento < 4 && Sesiones[s].Linea != SinValor && BuscarPrimerMiembro(s) == s &&
                              Sesiones[s].Celda == NoColocada;
             ++intento)
          ColocarSesion(s, unidad * entre(0, NumDias * 2 * NumHoras / unidad - 1));
    };
    colocarAlgo();
    HaySolucion = 1;
    ASSERT_TRUE(OcupacionSana()) << "school " << e << ", seed " << semilla;
    for (int paso = 0; paso < pasos; ++paso) {
      // New hours come twice as often as the other edits: they are what can
      // ask.
      const int op = uno({0, 1, 2, 2, 3, 4, 5});
      const int horas = NumHoras, dias = NumDias;
      if (op == 0) {
        colocarAlgo();
        continue;
      }
      if (op == 1) {
        for (int s = 0; s <= UltimaSesion; ++s)
          if (Sesiones[s].Linea != SinValor && Sesiones[s].Celda >= 0 && entre(0, 9) == 0) QuitarSesion(s);
        continue;
      }
      if ((op == 2 && horas >= 8) || (op == 3 && horas <= 2) || (op == 4 && dias >= 5) || (op == 5 && dias <= 1))
        continue;
      const int k = entre(0, op == 2 ? horas : op == 3 ? horas - 1 : op == 4 ? dias : dias - 1);
      const char* nombres[] = {"", "", "new hour ", "deleted hour ", "new day ", "deleted day "};
      SCOPED_TRACE("seed " + std::to_string(semilla) + ", school " + std::to_string(e) + ", step " +
                   std::to_string(paso) + ": " + nombres[op] + std::to_string(k) + " of " + std::to_string(dias) +
                   "x" + std::to_string(horas) + (medias ? " in halves" : ""));
      // The members kept, worked out from the cells alone, and those of the
      // rings with a member in a deleted hour or day.
      Colocaciones borradas;
      const Colocaciones quedan = QueQuedan([&](int d, int f) -> std::pair<int, int> {
        switch (op) {
          case 2: return {d, f >= 2 * k ? f + 2 : f};
          case 3: return {f / 2 == k ? -1 : d, f >= 2 * k + 2 ? f - 2 : f};
          case 4: return {d >= k ? d + 1 : d, f};
          default: return {d == k ? -1 : (d > k ? d - 1 : d), f};
        }
      }, &borradas);
      const std::string imagen = shell::ImagenModelo();
      const std::vector<std::string> periodos = Periodos();
      const std::vector<int> iniciosAntes[] = {Inicios(0), Inicios(1)};
      const bool aceptar = entre(0, 1) == 1;
      ui->boxes.clear();
      ui->answers.clear();
      ui->answers.push_back(aceptar ? platform::Answer::Ok : platform::Answer::Cancel);
      switch (op) {
        case 2: shell::InsertarHora(k); break;
        case 3: shell::EliminarHora(k); break;
        case 4: shell::InsertarDia(k); break;
        default: shell::EliminarDia(k); break;
      }
      std::string pregunta, nota;
      for (const auto& caja : ui->boxes)
        if (caja.buttons == platform::Buttons::OkCancel && pregunta.empty())
          pregunta = caja.text;
        else if (op == 3 && caja.buttons == platform::Buttons::Ok && nota.empty())
          nota = caja.text;
        else
          ADD_FAILURE() << "a box that asks nothing: " << caja.text;
      if (!pregunta.empty()) ++preguntas;
      // A deleted hour whose later hours moved up less than the whole way
      // (no frame's next hour starts where the deleted one did) says when
      // they start now, in the question when there is one.
      if (op == 3 && (pregunta.empty() || aceptar) && k < NumHoras) {
        bool hueco = true;
        std::string horas;
        for (int m = 0; m < (DosMarcos ? 2 : 1); ++m) {
          hueco = hueco && Inicios(m)[k] != iniciosAntes[m][k];
          horas += "\nMarco " + std::to_string(m) + ":";
          for (int h = k; h < NumHoras; ++h) {
            const TFranjaMarco& f = FranjasMarco[m][2 * h];
            horas += (h == k ? " " : ", ") + std::string(f.Inicio.Texto, f.Inicio.Longitud);
          }
        }
        const std::string& dicho = pregunta.empty() ? nota : pregunta;
        EXPECT_EQ(hueco, dicho.find("hueco") != std::string::npos) << dicho;
        if (hueco) EXPECT_NE(std::string::npos, dicho.find(horas)) << horas << " not in: " << dicho;
      } else {
        EXPECT_TRUE(nota.empty()) << nota;
      }
      if (!pregunta.empty() && !aceptar) {
        EXPECT_EQ(imagen, shell::ImagenModelo());
        EXPECT_EQ(periodos, Periodos());
        EXPECT_EQ(horas, NumHoras);
        EXPECT_EQ(dias, NumDias);
      } else {
        EXPECT_EQ(horas + (op == 2) - (op == 3), NumHoras);
        EXPECT_EQ(dias + (op == 4) - (op == 5), NumDias);
        const Colocaciones ahora = Colocados();
        Colocaciones fuera, sobran;
        std::set_difference(quedan.begin(), quedan.end(), ahora.begin(), ahora.end(), std::back_inserter(fuera));
        std::set_difference(ahora.begin(), ahora.end(), quedan.begin(), quedan.end(), std::back_inserter(sobran));
        EXPECT_TRUE(sobran.empty()) << "placed where the edit did not move them: " << sobran.size();
        if (pregunta.empty()) {
          EXPECT_TRUE(fuera.empty()) << fuera.size() << " members taken off without a question";
          EXPECT_TRUE(borradas.empty()) << borradas.size()
                                        << " members of the deleted hour or day taken off without a question";
        } else {
          ++aceptadas;
          EXPECT_FALSE(fuera.empty() && borradas.empty()) << "asked, but nothing was taken off: " << pregunta;
          // Each line and day that lost a member is named on a line of its
          // own: "MAT 1A P1, día 2, hora 3".
          std::vector<std::string> lineas;
          for (size_t p = 0, q; p < pregunta.size(); p = q + 1) {
            q = std::min(pregunta.find('\n', p), pregunta.size());
            lineas.push_back(pregunta.substr(p, q - p));
          }
          // Those of the deleted hour or day by the day they had.
          fuera.insert(fuera.end(), borradas.begin(), borradas.end());
          auto nombra = [](const std::string& x, const std::tuple<int, int, int>& m) {
            const TLineaAsig& l = LineasAsig[std::get<0>(m)];
            const std::string quien =
                Abrev(NombresAsig[l.IndNombreAsig].ABREV) + " " + Abrev(Grupos[l.IndGrupo].ABREV) + " ";
            const std::string cuando = " " + std::to_string(std::get<1>(m) + 1) + ", hora ";
            return x.rfind(quien, 0) == 0 && x.find(cuando) != std::string::npos;
          };
          // A list cut short ("... y 4 más.", a whole day of lessons) names
          // only lessons that go; a whole one names each of them.
          const bool acotada =
              std::any_of(lineas.begin(), lineas.end(), [](const std::string& x) { return x.rfind("... y ", 0) == 0; });
          if (acotada) {
            for (const std::string& x : lineas)
              if (x.find(", d\xED" "a ") != std::string::npos)
                EXPECT_TRUE(std::any_of(fuera.begin(), fuera.end(), [&](const auto& m) { return nombra(x, m); }))
                    << "named, but it does not go: " << x;
          } else {
            for (const auto& m : fuera)
              EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(), [&](const std::string& x) { return nombra(x, m); }))
                  << "line " << std::get<0>(m) << " on day " << std::get<1>(m) + 1 << " not named in: " << pregunta;
          }
        }
      }
      EXPECT_TRUE(OcupacionSana());
      if (HasFailure()) return;
    }
  }
  // The default sequence asks, and takes both answers; another seed may not.
  RecordProperty("preguntas", preguntas);
  RecordProperty("aceptadas", aceptadas);
  if (!std::getenv("TESALUMA_SEMILLA_ESTRUCTURA")) {
    EXPECT_GT(aceptadas, 0);
    EXPECT_GT(preguntas, aceptadas);
  }
}

}  // namespace
