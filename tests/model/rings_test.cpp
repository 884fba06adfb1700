// Placing and removing rings: the occupancy they write and take back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "model/ring_compare.h"
#include "model/clock_occupancy.h"
#include "model/data_preparation.h"
#include "model/free_texts.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/session_building.h"
#include "support/small_schools.h"

using namespace model;
using testsupport::CheckOccupancy;

namespace {

int GroupCell(int g, int c, int layer = 0) { return Grupos[g].Ocupacion[layer * CeldasPorCapa + c]; }
int TeacherCell(int t, int c, int layer = 0) { return Profesores[t].Ocupacion[layer * CeldasPorCapa + c]; }
int RoomCell(int r, int c, int layer = 0) { return Aulas[r].Ocupacion[layer * CeldasPorCapa + c]; }

// A school of one group, teacher and room and a line per SESI given.
struct OneLine {
  int linea;
  std::vector<int> anillos;
};
OneLine BuildOneLine(const char* sesi, const char* nhoras) {
  testsupport::ResetModel();
  testsupport::AddSubjectName("MAT");
  testsupport::AddTeacher("PR1");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddRoom("A1");
  testsupport::LineSpec l{.asig = "MAT", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = nhoras, .sesi = sesi};
  OneLine o;
  o.linea = testsupport::AddLine(l);
  o.anillos = testsupport::AddLineSessions(o.linea);
  return o;
}

}  // namespace

TEST(RingsTest, OneMemberRingTakesItsCellsAndLeavesThemFree) {
  OneLine o = BuildOneLine("1", "1");
  int s = o.anillos[0];
  SolucionModificada = 0;
  ColocarSesion(s, 4);
  EXPECT_EQ(4, Sesiones[s].Celda);
  EXPECT_EQ(1, SolucionModificada);
  for (int c : {4, 5}) {
    EXPECT_EQ(s, GroupCell(0, c));
    EXPECT_EQ(s, TeacherCell(0, c));
    EXPECT_EQ(s, RoomCell(0, c));
  }
  EXPECT_EQ(CeldaLibre, GroupCell(0, 3));
  EXPECT_EQ(CeldaLibre, GroupCell(0, 6));
  EXPECT_TRUE(CheckOccupancy());

  // Placing it again at the same cell changes nothing.
  ColocarSesion(s, 4);
  EXPECT_EQ(4, Sesiones[s].Celda);
  EXPECT_EQ(s, RoomCell(0, 4));
  EXPECT_EQ(CeldaLibre, RoomCell(0, 4, 1));
  EXPECT_TRUE(CheckOccupancy());

  Sesiones[s].Estado = SesFija;
  EXPECT_EQ(4, QuitarSesion(s));
  EXPECT_EQ(NoColocada, Sesiones[s].Celda);
  EXPECT_EQ(0, Sesiones[s].Estado);
  EXPECT_EQ(CeldaLibre, GroupCell(0, 4));
  EXPECT_EQ(CeldaLibre, TeacherCell(0, 5));
  EXPECT_EQ(CeldaLibre, RoomCell(0, 4));
  EXPECT_TRUE(CheckOccupancy());
}

TEST(RingsTest, TakingARingOutFreesItsMembersAnywhereInTheUsedCellsOfItsRows) {
  // Weeks of fewer than eight cells, of a multiple of eight and of neither
  // (their last eight cells across cell 64, or all beyond it).
  struct Case {
    int dias, horas;
  } cases[] = {{1, 3}, {4, 8}, {5, 7}, {5, 11}};
  for (const Case& w : cases) {
    OneLine o = BuildOneLine("1", "1");
    NumDias = w.dias;
    NumHoras = w.horas;
    const int s = o.anillos[0], celdas = 2 * w.dias * w.horas;
    // Stray cells of the unplaced ring: only at the ends of the rows (each
    // record prepared first, as every writer of an occupancy does).
    int* grupo = PrepararOcupacion(&Grupos[0]);
    grupo[celdas - 1] = s;
    grupo[celdas] = s;  // beyond the week: not swept
    PrepararOcupacion(&Profesores[0])[0] = s;
    PrepararOcupacion(&Aulas[0])[3 * CeldasPorCapa + celdas - 1] = s;
    Aulas[0].Ocupacion[(NumCapasAula - 1) * CeldasPorCapa] = s;  // the top layer, below a hole
    QuitarSesion(s);
    EXPECT_EQ(CeldaLibre, GroupCell(0, celdas - 1)) << celdas;
    EXPECT_EQ(s, GroupCell(0, celdas)) << celdas;
    EXPECT_EQ(CeldaLibre, TeacherCell(0, 0)) << celdas;
    EXPECT_EQ(CeldaLibre, RoomCell(0, celdas - 1, 3)) << celdas;
    EXPECT_EQ(CeldaLibre, RoomCell(0, 0, NumCapasAula - 1)) << celdas;
    grupo[celdas] = CeldaLibre;
  }
}

// A ring whose members run past the end of the anchor's day is refused
// whole: its members beyond the day would hold no cell, so its group or
// teacher could take a second lesson there and reopening would take another
// session off.
TEST(RingsTest, ARingRunningPastTheEndOfItsDayIsRefusedWhole) {
  OneLine o = BuildOneLine("3", "3");
  NumHoras = 2;  // 4 cells a day
  int s = o.anillos[0];
  ASSERT_EQ(3, Sesiones[s].NumPartes);
  // Start the placement from the last member: the anchor is still the first.
  int ultimo = BuscarUltimoMiembro(s);
  EXPECT_FALSE(AnilloCabe(ultimo, 2));
  ColocarSesion(ultimo, 2);
  for (int m = s; m < s + 3; ++m) EXPECT_EQ(NoColocada, Sesiones[m].Celda) << m;
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(CeldaLibre, GroupCell(0, c)) << c;
    EXPECT_EQ(CeldaLibre, TeacherCell(0, c)) << c;
    EXPECT_EQ(CeldaLibre, RoomCell(0, c)) << c;
  }
  // On the day's first cell the three hours do not fit either (4 cells a
  // day); with three hours a day they do, all on one day.
  EXPECT_FALSE(AnilloCabe(s, 0));
  NumHoras = 3;
  ColocarSesion(ultimo, 6);
  EXPECT_EQ(6, Sesiones[s].Celda);
  EXPECT_EQ(10, Sesiones[s + 2].Celda);
  EXPECT_TRUE(CheckOccupancy());
  // Walking from s + 1 (ring s -> s + 2 -> s + 1 -> s), s + 1 is met first.
  EXPECT_EQ(8, QuitarSesion(s + 1));
  EXPECT_TRUE(CheckOccupancy());
}

TEST(RingsTest, QuitarSesionReturnsTheFirstPlacedCellMetAndClearsFlagsOfAnUnplacedRing) {
  OneLine o = BuildOneLine("2", "2");
  int s = o.anillos[0];
  for (int m : {s, s + 1}) Sesiones[m].Estado = SesMarcada;
  EXPECT_EQ(-1, QuitarSesion(s));
  EXPECT_EQ(0, Sesiones[s].Estado);
  EXPECT_EQ(0, Sesiones[s + 1].Estado);
  ColocarSesion(s, 0);
  EXPECT_EQ(0, Sesiones[s].Celda);
  EXPECT_EQ(2, Sesiones[s + 1].Celda);
  EXPECT_TRUE(CheckOccupancy());
  // Walking from the second member, it is met first.
  EXPECT_EQ(2, QuitarSesion(s + 1));
  EXPECT_TRUE(CheckOccupancy());
}

TEST(RingsTest, AConflictAtTheAnchorLeavesTheRingUnplaced) {
  OneLine o = BuildOneLine("11", "2");
  int a = o.anillos[0], b = o.anillos[1];
  ColocarSesion(a, 6);
  Sesiones[b].Estado = SesFija;
  ColocarSesion(b, 6);
  EXPECT_EQ(NoColocada, Sesiones[b].Celda);
  EXPECT_EQ(0, Sesiones[b].Estado);
  EXPECT_EQ(a, GroupCell(0, 6));
  EXPECT_TRUE(CheckOccupancy());
}

TEST(RingsTest, AnAnchorCellOutsideTheGridPlacesNothing) {
  OneLine o = BuildOneLine("1", "1");
  int s = o.anillos[0];
  for (int celda : {-1, 60, 279}) {
    ColocarSesion(s, 8);
    ColocarSesion(s, celda);
    EXPECT_EQ(NoColocada, Sesiones[s].Celda) << celda;
    EXPECT_EQ(CeldaLibre, GroupCell(0, 8)) << "left unplaced as after a conflict";
    EXPECT_TRUE(CheckOccupancy());
  }
}

TEST(RingsTest, MemberIndexBeyondTheSessionsIsRefused) {
  OneLine o = BuildOneLine("1", "1");
  TSesion copia = Sesiones[o.anillos[0]];
  EXPECT_EQ(0, ColocarMiembro(copia, UltimaSesion + 1, 0, true));
  EXPECT_EQ(NoColocada, copia.Celda);
  EXPECT_EQ(0, ColocarMiembro(copia, -1, 0, true));
}

// Three one-hour rings of three groups sharing one room.
struct SharedRoom {
  int anillos[3];
};
SharedRoom BuildSharedRoom(char capacidad) {
  testsupport::ResetModel();
  testsupport::AddSubjectName("MAT");
  testsupport::AddRoom("A1");
  SharedRoom r;
  const char* grupos[] = {"1A", "1B", "1C"};
  const char* profes[] = {"PR1", "PR2", "PR3"};
  for (int k = 0; k < 3; ++k) {
    testsupport::AddGroup(grupos[k], "ESO", "1", grupos[k] + 1);
    testsupport::AddTeacher(profes[k]);
    testsupport::LineSpec l{.asig = "MAT", .grupo = grupos[k], .prof = profes[k], .aulas = {"A1"}, .nhoras = "1", .sesi = "1"};
    r.anillos[k] = testsupport::AddLineSessions(testsupport::AddLine(l))[0];
  }
  Aulas[0].Cuadro[4] = Aulas[0].Cuadro[5] = capacidad;
  return r;
}

// A ring put back where it stood, the others standing as they did, is
// written as placing wrote it, without asking the judge; should another ring
// have taken its room meanwhile, a debug build stops rather than write a
// clash.
TEST(RingsTest, ARingPutBackWhereItStoodIsWrittenAsPlacingWroteIt) {
  SharedRoom r = BuildSharedRoom('2');
  ColocarSesion(r.anillos[0], 4);
  ColocarSesion(r.anillos[1], 4);
  QuitarSesion(r.anillos[0]);
  ReponerAnillo(r.anillos[0], 4);
  EXPECT_EQ(4, Sesiones[r.anillos[0]].Celda);
  EXPECT_TRUE(AnilloEntero(r.anillos[0]));
  EXPECT_TRUE(CheckOccupancy());
  EXPECT_TRUE(testsupport::CheckJudgeKeepsEveryRing());

  QuitarSesion(r.anillos[0]);
  ColocarSesion(r.anillos[2], 4);
  ASSERT_EQ(4, Sesiones[r.anillos[2]].Celda);
  EXPECT_DEBUG_DEATH(ReponerAnillo(r.anillos[0], 4), "AnilloCabe");
}

// What the judge read when it let every placed ring stand is noted by its
// fingerprint: the note stands while nothing it reads has changed, and each
// change of what it reads (a room's capacity, a ring's place, a session's
// room or group, a resource out of use, the grid, the unit, the frames'
// overlaps) is seen, whoever made it; put back, it stands again.
TEST(RingsTest, TheJudgesNoteStandsOnlyWhileWhatItReadsIsUnchanged) {
  struct Caso {
    const char* nombre;
    std::function<void(const SharedRoom&)> cambiar;
  };
  const std::vector<Caso> casos = {
      {"a room's capacity lowered under its rings", [](const SharedRoom&) { Aulas[0].Cuadro[4] = '1'; }},
      {"a ring moved",
       [](const SharedRoom& r) {
         QuitarSesion(r.anillos[1]);
         ColocarSesion(r.anillos[1], 6);
       }},
      {"a session's room reassigned", [](const SharedRoom& r) { Sesiones[r.anillos[0]].AulaReasignada = 1; }},
      {"a session's group", [](const SharedRoom& r) { Sesiones[r.anillos[0]].Grupo = 2; }},
      {"a group out of use", [](const SharedRoom&) { Grupos[2].Id = SinValor; }},
      {"the day's hours", [](const SharedRoom&) { NumHoras += 1; }},
      {"the unit", [](const SharedRoom&) { MediasHoras = 1 - MediasHoras; }},
      {"two frames", [](const SharedRoom&) { DosMarcos = 1; }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    SharedRoom r = BuildSharedRoom('2');
    ColocarSesion(r.anillos[0], 4);
    ColocarSesion(r.anillos[1], 4);
    ASSERT_EQ(4, Sesiones[r.anillos[1]].Celda);
    AnotarAnillosAdmitidos();
    EXPECT_TRUE(AnillosAdmitidosSinCambios());
    caso.cambiar(r);
    EXPECT_FALSE(AnillosAdmitidosSinCambios());
  }
  // The room made smaller is one the judge now refuses; given back its
  // capacity, the note stands again: the content tells, not a flag.
  SharedRoom r = BuildSharedRoom('2');
  ColocarSesion(r.anillos[0], 4);
  ColocarSesion(r.anillos[1], 4);
  AnotarAnillosAdmitidos();
  Aulas[0].Cuadro[4] = '1';
  EXPECT_FALSE(AnilloCabe(r.anillos[1], 4));
  EXPECT_FALSE(AnillosAdmitidosSinCambios());
  Aulas[0].Cuadro[4] = '2';
  EXPECT_TRUE(AnillosAdmitidosSinCambios());
  // With two frames, the overlaps of their slots are read too.
  DosMarcos = 1;
  PrepararSolapes();
  AnotarAnillosAdmitidos();
  SolapeFranjas[0][1][4][6] = SolapeFranjas[1][0][6][4] = 1;
  PrepararSolapes();
  EXPECT_FALSE(AnillosAdmitidosSinCambios());
  SolapeFranjas[0][1][4][6] = SolapeFranjas[1][0][6][4] = 0;
  PrepararSolapes();
  EXPECT_TRUE(AnillosAdmitidosSinCambios());
}

TEST(RingsTest, RoomCapacityLayersAndPackingOnRemoval) {
  struct Case {
    char capacidad;
    int colocadas;  // rings placed at cell 4 out of three
    int capas;      // room layers taken
  };
  for (Case k : {Case{'2', 2, 2}, Case{'3', 3, 3}, Case{'.', 1, 1}, Case{'z', 3, 0}}) {
    SharedRoom r = BuildSharedRoom(k.capacidad);
    for (int s : r.anillos) ColocarSesion(s, 4);
    int colocadas = 0;
    for (int s : r.anillos) colocadas += Sesiones[s].Celda == 4;
    EXPECT_EQ(k.colocadas, colocadas) << k.capacidad;
    int capas = 0;
    for (int i = 0; i < NumCapasAula; ++i) capas += RoomCell(0, 4, i) != CeldaLibre;
    EXPECT_EQ(k.capas, capas) << k.capacidad;
    EXPECT_TRUE(CheckOccupancy()) << k.capacidad;
  }

  // Removing the ring of layer 0 moves the others down.
  SharedRoom r = BuildSharedRoom('3');
  for (int s : r.anillos) ColocarSesion(s, 4);
  ASSERT_EQ(r.anillos[0], RoomCell(0, 4, 0));
  QuitarSesion(r.anillos[0]);
  EXPECT_EQ(r.anillos[1], RoomCell(0, 4, 0));
  EXPECT_EQ(r.anillos[2], RoomCell(0, 4, 1));
  EXPECT_EQ(CeldaLibre, RoomCell(0, 4, 2));
  EXPECT_EQ(r.anillos[1], RoomCell(0, 5, 0));
  EXPECT_TRUE(CheckOccupancy());
}

TEST(RingsTest, RoomCapacityOverCellsIsTheSmallestTheirCharactersAllow) {
  // 'z' none, a digit that many, another cell class one, any other
  // character no bound (9); cells outside the grid are passed over.
  struct Case {
    const char* celdas;  // from cell 0
    int desde, longitud, capacidad;
  };
  for (const Case& k : {Case{"3", 0, 0, 9}, Case{"z.", 0, 2, 0}, Case{"5", 0, 1, 5}, Case{"5a", 0, 2, 1},
                        Case{"79", 0, 2, 7}, Case{"?#", 0, 2, 9}, Case{"x4", 1, 1, 4}, Case{"po1d", 0, 4, 1},
                        Case{"86", -1, 2, 8}}) {
    char cuadro[CeldasPorCapa];
    std::fill(std::begin(cuadro), std::end(cuadro), '?');
    for (int c = 0; k.celdas[c]; ++c) cuadro[c] = k.celdas[c];
    EXPECT_EQ(k.capacidad, CapacidadAula(cuadro, k.desde, k.longitud)) << k.celdas << " from " << k.desde;
  }
  char cuadro[CeldasPorCapa];
  std::fill(std::begin(cuadro), std::end(cuadro), '2');
  EXPECT_EQ(2, CapacidadAula(cuadro, CeldasPorCapa - 1, 3));  // the cells beyond the grid are not read
  EXPECT_EQ(9, CapacidadAula(nullptr, 0, 2));
}

TEST(RingsTest, RoomCapacityIsJudgedAtEachMembersOwnCells) {
  // A two-hour ring in A1, whose second hour falls where A1 takes two rings
  // and another ring already sits in layer 0.
  OneLine o = BuildOneLine("2", "2");
  testsupport::AddGroup("1B", "ESO", "1", "B");
  testsupport::AddTeacher("PR2");
  int otro = testsupport::AddLineSessions(testsupport::AddLine(
      {.asig = "MAT", .grupo = "1B", .prof = "PR2", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"}))[0];
  Aulas[0].Cuadro[2] = Aulas[0].Cuadro[3] = '2';
  ColocarSesion(otro, 2);
  const int s = o.anillos[0];
  ColocarSesion(s, 0);
  ASSERT_EQ(0, Sesiones[s].Celda);
  EXPECT_EQ(otro, RoomCell(0, 2, 0));
  EXPECT_EQ(s + 1, RoomCell(0, 2, 1));
  EXPECT_EQ(s + 1, RoomCell(0, 3, 1));
  EXPECT_TRUE(CheckOccupancy());
  QuitarSesion(s);
  EXPECT_EQ(CeldaLibre, RoomCell(0, 2, 1));
  EXPECT_TRUE(CheckOccupancy());
}

TEST(RingsTest, OccupancyCheckSeesWrongRoomLayers) {
  // Two rings share A1 at cell 4, where it takes two; each hand-made fault
  // of the room layers is reported.
  struct Case {
    const char* what;
    void (*corrupt)(int* room);
  } cases[] = {
      {"more rings than the capacity", [](int*) { Aulas[0].Cuadro[4] = Aulas[0].Cuadro[5] = '1'; }},
      {"a member missing from its room", [](int* room) { room[CeldasPorCapa + 5] = CeldaLibre; }},
      {"layers not packed", [](int* room) { std::swap(room[4], room[2 * CeldasPorCapa + 4]); }},
  };
  for (const Case& k : cases) {
    SharedRoom r = BuildSharedRoom('2');
    for (int s : {r.anillos[0], r.anillos[1]}) ColocarSesion(s, 4);
    ASSERT_TRUE(CheckOccupancy());
    k.corrupt(Aulas[0].Ocupacion);
    EXPECT_FALSE(CheckOccupancy()) << k.what;
  }
}

TEST(RingsTest, TwoFramesCountRoomMembersPerFrameUnlessTheSlotsOverlap) {
  for (int solapan : {0, 1}) {
    SharedRoom r = BuildSharedRoom('1');
    DosMarcos = 1;
    Grupos[1].BANDAH = 1;
    Sesiones[r.anillos[1]].Marco = 1;
    SolapeFranjas[0][1][4][4] = SolapeFranjas[1][0][4][4] = static_cast<uint8_t>(solapan);
    PrepararSolapes();
    ColocarSesion(r.anillos[0], 4);
    ColocarSesion(r.anillos[1], 4);
    EXPECT_EQ(solapan ? NoColocada : 4, Sesiones[r.anillos[1]].Celda) << solapan;
    // The group of frame 1 is written into its layer 1.
    if (!solapan) {
      EXPECT_EQ(r.anillos[1], GroupCell(1, 4, 1));
    }
    EXPECT_TRUE(CheckOccupancy());
  }
  // Capacity 0 with two frames always conflicts.
  SharedRoom r = BuildSharedRoom('z');
  DosMarcos = 1;
  ColocarSesion(r.anillos[0], 4);
  EXPECT_EQ(NoColocada, Sesiones[r.anillos[0]].Celda);
}

// With two frames at overlapping slots, A1 (capacity 1) holding a member of
// each frame is over its capacity when they are two rings, and not when they
// are the members of one ring: a ring is one use of the room.
TEST(RingsTest, ARoomOfBothFramesCountsARingOnce) {
  for (bool unAnillo : {false, true}) {
    SharedRoom r = BuildSharedRoom('2');
    DosMarcos = 1;
    Grupos[1].BANDAH = 1;
    Sesiones[r.anillos[1]].Marco = 1;
    SolapeFranjas[0][1][4][4] = SolapeFranjas[1][0][4][4] = 1;
    PrepararSolapes();
    if (unAnillo) {
      Sesiones[r.anillos[0]].Siguiente = r.anillos[1];
      Sesiones[r.anillos[1]].Siguiente = r.anillos[0];
    }
    for (int s : {r.anillos[0], r.anillos[1]}) ColocarSesion(s, 4);
    ASSERT_EQ(r.anillos[0], RoomCell(0, 4, 0)) << unAnillo;
    ASSERT_EQ(r.anillos[1], RoomCell(0, 4, 1)) << unAnillo;
    ASSERT_TRUE(CheckOccupancy());
    ASSERT_TRUE(testsupport::CheckJudgeKeepsEveryRing());
    // The room now holds one ring: two rings of the two frames no longer
    // fit there, one ring with a member in each frame still does.
    Aulas[0].Cuadro[4] = Aulas[0].Cuadro[5] = '1';
    EXPECT_EQ(unAnillo, static_cast<bool>(testsupport::CheckJudgeKeepsEveryRing())) << unAnillo;
    SolapeFranjas[0][1][4][4] = SolapeFranjas[1][0][4][4] = 0;
    PrepararSolapes();
    DosMarcos = 0;
  }
}

TEST(RingsTest, AConnectionBlockPlacesEveryLineAndPlaceholdersTakeNothing) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  int rel = f.lineasConexion[0], eti = f.lineasConexion[1];
  // Two rows (REL, ETI) over three columns in one block, one cell empty.
  std::vector<int> anillos = testsupport::AddConnectionBlocks(
      f.conexionNormal, {{rel, rel, SinValor}, {eti, eti, eti}}, {1, 1, 1});
  ASSERT_EQ(1u, anillos.size());
  int s = anillos[0];
  ColocarSesion(s + 3, 12);  // from a member in the middle
  for (int m = s; m < s + 6; ++m) {
    if (Sesiones[m].Linea == SinValor) {
      EXPECT_EQ(NoColocada, Sesiones[m].Celda);
      continue;
    }
    EXPECT_EQ(12 + 2 * Sesiones[m].DesplBloque, Sesiones[m].Celda) << m;
  }
  EXPECT_TRUE(CheckOccupancy());
  QuitarSesion(s);
  EXPECT_TRUE(CheckOccupancy());
  for (int m = s; m < s + 6; ++m) EXPECT_EQ(NoColocada, Sesiones[m].Celda);
}

// A caller's test before placing: every member of the ring lies on the
// anchor's day, every cell of it is free in the member's group and teacher and not
// 'z' in its grids. Conflicts at the anchor's room are left to ColocarSesion.
bool CallerAccepts(int s, int celda) {
  const int u = 2 - MediasHoras;
  int ancla = BuscarPrimerMiembro(s);
  bool ok = true;
  int m = ancla;
  for (int pasos = 0; pasos < 1000; ++pasos) {
    const TSesion& x = Sesiones[m];
    if (x.Linea != SinValor) {
      for (int c = celda + (x.DesplBloque + x.Ordinal) * u; c < celda + (x.DesplBloque + x.Ordinal + 1) * u; ++c) {
        // Placing refuses a ring that runs past the end of its day.
        if (c >= NumDias * NumHoras * 2 || DiaDeCelda(c) > DiaDeCelda(celda)) {
          ok = false;
          continue;
        }
        if (LineasAsig[x.Linea].Cuadro[c] == 'z') ok = false;
        int g = ObtenerGrupoSesion(x), t = ObtenerProfesorSesion(x);
        if (g >= 0 && (Grupos[g].Cuadro[c] == 'z' || GroupCell(g, c, x.Marco) != CeldaLibre)) ok = false;
        if (t >= 0 && (Profesores[t].Cuadro[c] == 'z' || TeacherCell(t, c, x.Marco) != CeldaLibre)) ok = false;
        int r = ObtenerAulaSesion(x);
        // The room is written with the capacity at the member's own cells;
        // other members than the anchor must find a layer free there.
        const int propia = celda + (x.DesplBloque + x.Ordinal) * u;
        const int capacidad = r >= 0 ? CapacidadAula(Aulas[r].Cuadro, propia, x.Longitud) : 0;
        if (r >= 0 && m != ancla && (capacidad > 0 || DosMarcos)) {
          bool libre = false;
          for (int i = 0; i < capacidad && i < NumCapasAula; ++i) libre = libre || RoomCell(r, c, i) == CeldaLibre;
          if (!libre) ok = false;
        }
      }
    }
    m = x.Siguiente;
    if (m == ancla) break;
  }
  return ok;
}

TEST(RingsTest, RandomPlacementsAndRemovalsKeepTheOccupancyConsistent) {
  for (auto variante : {testsupport::FeaturesVariant::Plain, testsupport::FeaturesVariant::TwoFrames,
                        testsupport::FeaturesVariant::HalfHours}) {
    testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool(variante);
    std::vector<int> sueltas = f.tiny.lineas;
    for (int l : {f.lineaIndeterminada, f.lineaVariasAulas}) sueltas.push_back(l);
    for (int l : f.lineasMedias) sueltas.push_back(l);
    std::vector<int> anillos = testsupport::AddSessionsForLines(sueltas);
    for (int a : testsupport::AddConnectionBlocks(f.conexionNormal, {{f.lineasConexion[0], f.lineasConexion[0]},
                                                                      {f.lineasConexion[1], f.lineasConexion[1]}},
                                                  {1, 2}))
      anillos.push_back(a);
    // Chosen teachers and rooms, a shared room, prohibited cells.
    for (int m = 0; m <= UltimaSesion; ++m) {
      if (Sesiones[m].Profesor == Variable) Sesiones[m].ProfesorElegido = m % 2;
      if (Sesiones[m].Aula == Variable) Sesiones[m].AulaElegida = 1;
    }
    for (int c = 0; c < 12; ++c) Aulas[2].Cuadro[c] = '2';
    Aulas[2].Cuadro[20] = Aulas[2].Cuadro[21] = 'z';
    Grupos[0].Cuadro[30] = 'z';
    Profesores[1].Cuadro[40] = 'z';
    // The frames' overlaps, as data preparation works them out: without
    // them the two frames would never meet.
    CalcularSolapeFranjas();

    std::mt19937 azar(1234), preguntas(99);
    const int celdas = NumDias * NumHoras * 2;
    int colocadas = 0, quitadas = 0, maximo = 0, caben = 0;
    for (int paso = 0; paso < 500; ++paso) {
      // Whether a ring fits at a unit's start is what the clock's reference
      // works out from the records and the period tables alone, with one
      // frame (the judge reads the cells directly) and with two.
      const int otro = anillos[preguntas() % anillos.size()];
      int donde = static_cast<int>(preguntas() % celdas);
      if (MediasHoras == 0) donde &= ~1;
      const bool cabe = AnilloCabe(otro, donde);
      ASSERT_EQ(testsupport::ClockReferenceFits(otro, donde), cabe)
          << "step " << paso << " ring " << otro << " cell " << donde << " variant " << static_cast<int>(variante);
      caben += cabe;
      int s = anillos[azar() % anillos.size()];
      if (Sesiones[s].Celda >= 0 && azar() % 3 == 0) {
        QuitarSesion(azar() % 2 ? s : BuscarUltimoMiembro(s));
        ++quitadas;
      } else {
        int celda = static_cast<int>(azar() % celdas);
        if (MediasHoras == 0) celda &= ~1;
        if (Sesiones[s].Celda >= 0) QuitarSesion(s);
        if (CallerAccepts(s, celda)) {
          ColocarSesion(s, celda);
          colocadas += Sesiones[BuscarPrimerMiembro(s)].Celda >= 0;
        }
      }
      int ahora = 0;
      for (int a : anillos) ahora += Sesiones[a].Celda >= 0;
      maximo = std::max(maximo, ahora);
      ASSERT_TRUE(CheckOccupancy()) << "step " << paso;
    }
    // The sequence did fill the timetable and empty it again many times.
    EXPECT_GT(colocadas, 150) << static_cast<int>(variante);
    EXPECT_GT(quitadas, 50) << static_cast<int>(variante);
    EXPECT_GT(maximo, static_cast<int>(anillos.size()) / 2);
    EXPECT_GT(caben, 50) << static_cast<int>(variante);
    EXPECT_LT(caben, 450) << static_cast<int>(variante);
  }
}

// Free texts are cleared where their teacher, group or room is held at their
// time by the clock, through the judge: frame 1 one hour after frame 0, a
// class of frame 0 at 09:00-10:00 leaves a frame-1 note at the same cell
// (10:00-11:00) standing and clears a frame-0 note there; a class of frame 1
// at 09:00-10:00 (its first cell) clears a frame-0 note at 09:00.
TEST(FreeTextsTest, ANoteIsClearedWhereItsEntityIsHeldByTheClock) {
  struct Caso {
    const char* que;
    int linea;     // of the tiny school: 0 (MAT 1A, frame 0) or 5 (MAT 1B, frame 1)
    int celdaAnillo;
    char entidad;  // 'P' teacher, 'G' group, 'A' room of that ring
    int marcoNota, celdaNota;
    bool queda;
  } const casos[] = {
      {"teacher, frame-1 note an hour after its frame-0 class", 0, 2, 'P', 1, 2, true},
      {"teacher, frame-0 note over its class", 0, 2, 'P', 0, 2, false},
      {"teacher, frame-0 note at the time of its frame-1 class", 5, 0, 'P', 0, 2, false},
      {"room, frame-0 note at the time of a frame-1 class", 5, 0, 'A', 0, 2, false},
      {"room, frame-1 note an hour after a frame-0 class", 0, 2, 'A', 1, 2, true},
      {"group of frame 1, note over its class", 5, 0, 'G', 1, 0, false},
      {"group of frame 1, note an hour later", 5, 0, 'G', 1, 2, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const testsupport::FeaturesSchool escuela = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
    std::vector<int> inicio, duracion;
    for (int h = 0; h < FranjasPorMarco / 2; ++h) {
      inicio.push_back(8 * 60 + 60 * h);
      duracion.push_back(60);
    }
    testsupport::SetPeriods(0, inicio, duracion);
    for (int& i : inicio) i += 60;
    testsupport::SetPeriods(1, inicio, duracion);
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    CalcularSolapeFranjas();
    const int s = testsupport::RingsOfLine(escuela.tiny.lineas[static_cast<size_t>(c.linea)]).at(0);
    ColocarSesion(s, c.celdaAnillo);
    ASSERT_EQ(c.celdaAnillo, Sesiones[s].Celda);
    ASSERT_EQ(c.linea == 5 ? 1 : 0, Sesiones[s].Marco);
    TTextoLibre& t = TextosLibres[0];
    std::memset(&t, 0, sizeof t);
    t.Profesor = t.Grupo = t.Aula = SinValor;
    t.Celda = static_cast<int16_t>(c.celdaNota);
    std::strcpy(t.TEXTO[0], "nota");
    MarcoTexto(t) = static_cast<char>(c.marcoNota);
    const TSesion& x = Sesiones[s];
    (c.entidad == 'P' ? t.Profesor : c.entidad == 'G' ? t.Grupo : t.Aula) =
        c.entidad == 'P' ? ObtenerProfesorSesion(x) : c.entidad == 'G' ? ObtenerGrupoSesion(x) : ObtenerAulaSesion(x);
    SolucionModificada = 0;
    DepurarTextosLibres();
    EXPECT_EQ(c.queda ? c.celdaNota : -1, TextosLibres[0].Celda);
    EXPECT_EQ(c.queda ? 0 : 1, SolucionModificada);
  }
  DosMarcos = 0;
}

// Whether a ring fits beside another is the same answer from either side,
// whatever cells the two start on, second halves of hours included (a
// whole-hour record there is what a damaged or hand-made file may hold):
// the order in which a reader or a rebuild enters them decides only which
// one stays, never whether they meet. With one frame and with two (frame 1
// half an hour, then an hour, after frame 0), for two rings of one teacher.
TEST(RingsTest, TwoRingsOfOneTeacherMeetFromEitherSideOnAnyCells) {
  for (int retraso : {-1, 30, 60}) {
    SCOPED_TRACE(retraso < 0 ? "one frame" : "frame 1 " + std::to_string(retraso) + " minutes later");
    const testsupport::FeaturesSchool escuela = testsupport::BuildFeaturesSchool(
        retraso < 0 ? testsupport::FeaturesVariant::Plain : testsupport::FeaturesVariant::TwoFrames);
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    if (retraso == 60) {
      std::vector<int> inicio, duracion;
      for (int h = 0; h < FranjasPorMarco / 2; ++h) {
        inicio.push_back(8 * 60 + 60 * h);
        duracion.push_back(60);
      }
      testsupport::SetPeriods(0, inicio, duracion);
      for (int& i : inicio) i += retraso;
      testsupport::SetPeriods(1, inicio, duracion);
      CalcularSolapeFranjas();
    }
    const int a = testsupport::RingsOfLine(escuela.tiny.lineas[0]).at(0);
    const int b = testsupport::RingsOfLine(escuela.tiny.lineas[5]).at(0);
    const int profesor = ObtenerProfesorSesion(Sesiones[a]);
    RecorrerAnillo(b, [&](int m) {
      Sesiones[m].ProfesorReasignado = profesor;
      return true;
    });
    auto cabeJunto = [](int x, int cx, int y, int cy, bool& cabe) {
      if (!AnilloCabe(y, cy)) return false;
      ColocarSesion(y, cy);
      cabe = AnilloCabe(x, cx);
      QuitarSesion(y);
      return true;
    };
    int choques = 0;
    for (int ca = 0; ca < 2 * NumHoras; ++ca)
      for (int cb = 0; cb < 2 * NumHoras; ++cb) {
        bool aJuntoAb = false, bJuntoAa = false;
        if (!cabeJunto(a, ca, b, cb, aJuntoAb) || !cabeJunto(b, cb, a, ca, bJuntoAa)) continue;
        EXPECT_EQ(aJuntoAb, bJuntoAa) << "a at " << ca << ", b at " << cb;
        choques += !aJuntoAb;
      }
    EXPECT_GT(choques, 0);
    EXPECT_TRUE(CheckOccupancy());
  }
  DosMarcos = 0;
}
