// Putting a copied session or free text on a cell by hand: the analysis of
// what stands in the way, the lines that explain the move, the room choice
// of a several-room session, and the paste that applies the user's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editors/core/data_validation.h"
#include "generation/engine/combinations.h"
#include "generation/engine/manual_placement.h"
#include "generation/engine/member_test.h"
#include "generation/engine/move_analysis.h"
#include "generation/engine/run_loops.h"
#include "model/manual_edit.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"
#include "support/error_rows.h"
#include "support/frame_rooms.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/session_building.h"
#include "support/small_schools.h"

using namespace model;
using namespace generation;
using testsupport::CIE1A;
using testsupport::EF1B;
using testsupport::LEN1A;
using testsupport::MAT1A;

namespace {

class ManualPlacementTest : public ::testing::Test {
 public:
  void SetUp() override {
    escuela = testsupport::BuildTinySchool();
    for (int l : escuela.lineas) anillos.push_back(testsupport::AddLineSessions(l));
    dib = testsupport::AddLine(
        {.asig = "MAT", .grupo = "1B", .prof = "PR4", .aulas = {"A1", "A2"}, .nhoras = "4", .sesi = "22"});
    anillos.push_back(testsupport::AddLineSessions(dib));
    VaciarCombinaciones(1);
    RecordarAula = -1;
    EnlacesColocacion = {};
  }
  void TearDown() override { EnlacesColocacion = {}; }

  // The first record of ring n of line index i (escuela.lineas order, then DIB at 10).
  int Ring(int i, int n = 0) { return anillos.at(i).at(n); }
  int Paste(int s, int dia, int franja) {
    SesionCopiada = s;
    TextoCopiado.Celda = -1;
    return PegarSesion(dia, franja);
  }

  testsupport::TinySchool escuela;
  std::vector<std::vector<int>> anillos;
  int dib = -1;
  platform::ScopedRecordingUi ui;
};

constexpr int DIB1B = EF1B + 1;

std::string Dia0(const char* hora) { return std::string(shell::NombresDias[0]) + "(" + hora + ")"; }

TEST_F(ManualPlacementTest, AnalysisLinesForEachKindOfMove) {
  struct Caso {
    const char* nombre;
    std::function<void(ManualPlacementTest&)> preparar;
    int anillo;  // index into anillos of the copied ring (ring 0)
    int celda;
    int imposible, desplazar;
    std::function<std::vector<std::string>(ManualPlacementTest&)> lineas;
  };
  auto breve = [](int s) { return DescribirSesionBreve(s); };
  const std::vector<Caso> casos = {
      {"free cell", [](ManualPlacementTest&) {}, MAT1A, 2, 0, 0,
       [&](ManualPlacementTest& t) { return std::vector<std::string>{"Para poner " + breve(t.Ring(MAT1A)) + " -> " + Dia0("2")}; }},
      {"two rings displaced: one by the group, one by the room",
       [](ManualPlacementTest& t) {
         ColocarSesion(t.Ring(MAT1A), 0);  // 1A at hour 1
         ColocarSesion(t.Ring(EF1B), 2);   // LAB at hour 2
       },
       CIE1A, 0, 0, 1,
       [&](ManualPlacementTest& t) {
         return std::vector<std::string>{"Para poner " + breve(t.Ring(CIE1A)) + " -> " + Dia0("1"),
                                         "Es necesario desplazar: ", " - " + breve(t.Ring(MAT1A)),
                                         " - " + breve(t.Ring(EF1B))};
       }},
      {"a fixed ring in the way",
       [](ManualPlacementTest& t) {
         ColocarSesion(t.Ring(MAT1A), 0);
         Sesiones[t.Ring(MAT1A)].Estado = SesFija;
       },
       LEN1A, 0, 1, 0,
       [&](ManualPlacementTest& t) {
         return std::vector<std::string>{"Para poner " + breve(t.Ring(LEN1A)) + " -> " + Dia0("1"),
                                         testsupport::Cp1252("Es necesario desplazar una sesión fija: (") + breve(t.Ring(MAT1A)) + ")"};
       }},
      {"already placed", [](ManualPlacementTest& t) { ColocarSesion(t.Ring(LEN1A), 4); }, LEN1A, 0, 1, 0,
       [](ManualPlacementTest&) { return std::vector<std::string>{testsupport::Cp1252("Sesión ya colocada.")}; }},
      {"a two-hour ring at the last hour", [](ManualPlacementTest&) {}, CIE1A, 10, 1, 0,
       [&](ManualPlacementTest& t) {
         return std::vector<std::string>{"Para poner " + breve(t.Ring(CIE1A)) + " -> " + Dia0("6"),
                                         testsupport::Cp1252("Parte de la sesión no cabe.")};
       }},
      {"the same subject already on that day",
       [](ManualPlacementTest& t) { ColocarSesion(t.Ring(MAT1A, 1), 6); }, MAT1A, 0, 0, 1,
       [&](ManualPlacementTest& t) {
         return std::vector<std::string>{"Para poner " + breve(t.Ring(MAT1A)) + " -> " + Dia0("1"),
                                         testsupport::Cp1252("MAT, ya existe en ese día.")};
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    SetUp();
    c.preparar(*this);
    SesionCopiada = Ring(c.anillo);
    TextoCopiado.Celda = -1;
    TListaCambios cambios;
    int lista[LongListaPegar];
    for (int& e : lista) e = -1;
    int imposible = 0, desplazar = 0;
    AnalizarMovimiento(cambios, c.celda, imposible, desplazar, lista);
    EXPECT_EQ(c.lineas(*this), cambios.Lineas);
    EXPECT_EQ(c.imposible, imposible);
    EXPECT_EQ(c.imposible, cambios.Imposible);
    EXPECT_EQ(c.desplazar, desplazar);
  }
}

TEST_F(ManualPlacementTest, TheMovesOfADisplacingPasteAreRecordedAndListed) {
  ColocarSesion(Ring(MAT1A), 0);
  ColocarSesion(Ring(EF1B), 2);
  SesionCopiada = Ring(CIE1A);
  TListaCambios cambios;
  int lista[LongListaPegar];
  for (int& e : lista) e = -1;
  int imposible = 0, desplazar = 0;
  AnalizarMovimiento(cambios, 0, imposible, desplazar, lista);
  const TCombinacion& c = Combinaciones[MovimientosActuales];
  ASSERT_EQ(3, c.numMovimientos);
  EXPECT_EQ(0, c.movimientos[0].celdaDestino);
  EXPECT_EQ(-1, c.movimientos[0].celdaOrigen);
  EXPECT_EQ(0, c.movimientos[1].celdaOrigen);
  EXPECT_EQ(2, c.movimientos[2].celdaOrigen);
  EXPECT_EQ(-1, c.movimientos[2].celdaDestino);
  AnotarSesionesDesplazadas();
  EXPECT_EQ(MovimientosActuales, CombinacionActual);
  EXPECT_EQ(BuscarUltimoMiembro(Ring(MAT1A)), SesionesDesplazadas[0]);
  EXPECT_EQ(BuscarUltimoMiembro(Ring(EF1B)), SesionesDesplazadas[1]);
  EXPECT_EQ(-1, SesionesDesplazadas[2]);
}

TEST_F(ManualPlacementTest, ARemovedFreeTextWithoutTeacherOrRoomNamesNoRecord) {
  // A free text of group 1A only (teacher and room SinValor) at the cell.
  const int t = ReservarTextoLibre();
  TextosLibres[t].Celda = 4;
  TextosLibres[t].Grupo = 0;
  TextosLibres[t].Profesor = TextosLibres[t].Aula = SinValor;
  std::strcpy(TextosLibres[t].TEXTO[0], "Tutoria");
  SesionCopiada = -1;
  TextoCopiado = TextosLibres[t];
  TextoCopiado.Celda = 8;
  TListaCambios cambios;
  int lista[LongListaPegar];
  for (int& e : lista) e = -1;
  int imposible = 0, desplazar = 0;
  AnalizarMovimiento(cambios, 4, imposible, desplazar, lista);
  ASSERT_EQ(1u, cambios.Lineas.size());
  EXPECT_EQ(testsupport::Cp1252("Se eliminará un texto del prof:  grupo: 1A y aula: . dia: 1 hora: 3.0"), cambios.Lineas[0]);
  EXPECT_EQ(1, desplazar);
  // An indeterminate teacher is written "*", none is written empty.
  EXPECT_EQ("*", AbrevEntidad(Profesores, MaxProfesores, Variable));
  EXPECT_EQ("", AbrevEntidad(Profesores, MaxProfesores, SinValor));
}

TEST_F(ManualPlacementTest, PasteOnAFreeCellPlacesWithoutTheViewer) {
  int vistas = 0;
  EnlacesColocacion.MostrarCambiosMovimiento = [&](const TListaCambios&) { return ++vistas, 2; };
  EXPECT_EQ(0, Paste(Ring(LEN1A), 1, 2));
  EXPECT_EQ(0, vistas);
  EXPECT_EQ(CeldaDeDiaFranja(1, 2), Sesiones[Ring(LEN1A)].Celda);
  EXPECT_EQ(1, SolucionModificada);
  EXPECT_TRUE(testsupport::CheckOccupancy());
  // The same ring copied again: another unplaced ring of the line goes.
  EXPECT_EQ(0, Paste(Ring(LEN1A), 2, 2));
  EXPECT_EQ(CeldaDeDiaFranja(2, 2), Sesiones[Ring(LEN1A, 1)].Celda);
  // Nothing copied.
  SesionCopiada = -1;
  TextoCopiado.Celda = -1;
  EXPECT_EQ(1, PegarSesion(0, 0));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(ManualPlacementTest, TheViewersAnswerDecidesAClashingPaste) {
  ColocarSesion(Ring(MAT1A), 0);
  ColocarSesion(Ring(EF1B), 2);
  std::vector<std::string> vistas;
  int respuesta = 2;
  EnlacesColocacion.MostrarCambiosMovimiento = [&](const TListaCambios& c) {
    vistas = c.Lineas;
    return respuesta;
  };
  // No poner: nothing changes.
  EXPECT_EQ(2, Paste(Ring(CIE1A), 0, 0));
  EXPECT_EQ(4u, vistas.size());
  EXPECT_EQ(0, Sesiones[Ring(MAT1A)].Celda);
  EXPECT_EQ(2, Sesiones[Ring(EF1B)].Celda);
  EXPECT_EQ(NoColocada, Sesiones[Ring(CIE1A)].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
  // Poner: the displaced rings leave and the ring goes in.
  respuesta = 200;
  EXPECT_EQ(200, Paste(Ring(CIE1A), 0, 0));
  EXPECT_EQ(NoColocada, Sesiones[Ring(MAT1A)].Celda);
  EXPECT_EQ(NoColocada, Sesiones[Ring(EF1B)].Celda);
  EXPECT_EQ(0, Sesiones[Ring(CIE1A)].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
  // An impossible move is refused whatever the viewer answers.
  Sesiones[Ring(CIE1A)].Estado = SesFija;
  vistas.clear();
  EXPECT_EQ(2, Paste(Ring(MAT1A), 0, 0));
  ASSERT_FALSE(vistas.empty());
  EXPECT_EQ(testsupport::Cp1252("¡¡¡Imposible colocar la sesión!!!"), vistas.back());
  EXPECT_EQ(NoColocada, Sesiones[Ring(MAT1A)].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(ManualPlacementTest, RoomChoiceOffersTheFreeRoomsFirstAndRemembersAny) {
  ColocarSesion(Ring(MAT1A), 2);  // A1 taken at hour 2 of Monday
  std::vector<TPreguntaAula> preguntas;
  EnlacesColocacion.PreguntarAula = [&](TPreguntaAula& p) {
    preguntas.push_back(p);
    return 1;  // OK with "any" ticked as it opens
  };
  EXPECT_EQ(0, Paste(Ring(DIB1B), 0, 2));
  ASSERT_EQ(1u, preguntas.size());
  EXPECT_EQ((std::vector<std::string>{"A2", "A1"}), preguntas[0].Aulas);
  EXPECT_EQ((std::vector<int>{0, 1}), preguntas[0].Ocupadas);
  EXPECT_TRUE(preguntas[0].Cualquiera);
  EXPECT_EQ("La asignatura MAT 1B PR4 no tiene aula:\n", preguntas[0].AulaActual);
  EXPECT_EQ(1, Sesiones[Ring(DIB1B)].AulaElegida);
  EXPECT_EQ(1, RecordarAula);
  EXPECT_TRUE(testsupport::CheckOccupancy());

  // Asked again with "any" unticked, a typed busy room makes the move impossible.
  QuitarSesion(Ring(DIB1B));
  RecordarAula = 0;
  preguntas.clear();
  EnlacesColocacion.PreguntarAula = [&](TPreguntaAula& p) {
    preguntas.push_back(p);
    p.Cualquiera = false;
    p.Aula = "A1";
    return 1;
  };
  EnlacesColocacion.MostrarCambiosMovimiento = [](const TListaCambios&) { return 200; };
  EXPECT_EQ(2, Paste(Ring(DIB1B), 0, 2));
  ASSERT_EQ(1u, preguntas.size());
  EXPECT_EQ(NoColocada, Sesiones[Ring(DIB1B)].Celda);
  // A typed free room is taken; an unknown one refuses the move.
  RecordarAula = 0;
  for (const char* aula : {"A2", "XX"}) {
    EnlacesColocacion.PreguntarAula = [&](TPreguntaAula& p) {
      p.Cualquiera = false;
      p.Aula = aula;
      return 1;
    };
    const bool conocida = aula[0] == 'A';
    EXPECT_EQ(conocida ? 0 : 2, Paste(Ring(DIB1B), 0, 2)) << aula;
    EXPECT_EQ(conocida ? 1 : SinValor, Sesiones[Ring(DIB1B)].AulaElegida) << aula;
    if (conocida) QuitarSesion(Ring(DIB1B));
    RecordarAula = 0;
  }
  // Cancelled: impossible too.
  EnlacesColocacion.PreguntarAula = [](TPreguntaAula&) { return 0; };
  EXPECT_EQ(2, Paste(Ring(DIB1B), 0, 2));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

}  // namespace

namespace {

// With two time frames a room is judged by the time of day: MAT 1A holds R
// on Monday 09:00-10:00 (frame 0), so R is busy for LEN 1B on Monday
// 08:30-09:30 (frame 1), though R's layers are free at LEN 1B's own cells.
// Whichever way LEN 1B gets R there (the room choice, a room the line chose
// before, a room typed in the dialog, R fixed on its line), R is refused or
// MAT 1A must move; the paste that applies the move puts LEN 1B nowhere.
TEST(ManualPlacementFrames, ARoomBusyAtAnOverlappingTimeOfTheOtherFrameIsNotChosen) {
  struct Caso {
    const char* que;
    bool fijarR;
    bool elegidaAntes;     // R already the session's chosen room
    const char* tecleada;  // a room typed in the dialog, or null
  } const casos[] = {
      {"the room choice", false, false, nullptr},
      {"the room the line chose before", false, true, nullptr},
      {"a room typed in the dialog", false, false, "R"},
      {"R fixed on the line", true, false, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const testsupport::RoomAcrossFrames f = testsupport::BuildRoomAcrossFrames(c.fijarR);
    platform::ScopedRecordingUi ui;
    EnlacesColocacion = {};
    RecordarAula = c.tecleada ? 0 : -1;
    if (c.tecleada)
      EnlacesColocacion.PreguntarAula = [&](TPreguntaAula& p) {
        p.Cualquiera = false;
        p.Aula = c.tecleada;
        return 1;
      };
    if (c.elegidaAntes) Sesiones[f.len].AulaElegida = f.aulaR;
    int lista[LongListaPegar];
    for (int& e : lista) e = -1;
    const int codigo = AnalizarColocacion(f.len, f.celdaLen, lista);
    if (c.fijarR) {
      EXPECT_EQ(0, codigo >> 8);
      EXPECT_EQ(f.mat, lista[0]);  // MAT 1A must make room
    } else {
      EXPECT_NE(0, (codigo >> 8) & ColNoCabe);
    }

    // The paste that applies the move ("Poner") puts LEN 1B nowhere in R
    // beside MAT 1A.
    RecordarAula = c.tecleada ? 0 : -1;
    EnlacesColocacion.MostrarCambiosMovimiento = [](const TListaCambios&) { return 200; };
    SesionCopiada = f.len;
    TextoCopiado.Celda = -1;
    PegarSesion(0, f.celdaLen);
    const bool juntas = Sesiones[f.len].Celda >= 0 && Sesiones[f.mat].Celda >= 0;
    EXPECT_FALSE(juntas && ObtenerAulaSesion(Sesiones[f.len]) == f.aulaR);
    EXPECT_EQ(c.fijarR ? NoColocada : CeldaDeDiaFranja(0, 2), Sesiones[f.mat].Celda);
    EXPECT_TRUE(testsupport::CheckOccupancy());
    EnlacesColocacion = {};
    DosMarcos = 0;
  }
}

}  // namespace

// A ring is one occupant of a room however many of its members meet the
// pasted session there: a one-hour class of frame 0 at 09:00-10:00 beside a
// two-hour block of frame 1 at 08:30-10:30 in a gym that holds two finds a
// place at every minute, and nothing has to make room.
TEST(ManualPlacementAcrossFrames, ARingBesideATwoHourBlockOfTheOtherFrameSharesARoomThatHoldsTwo) {
  platform::ScopedRecordingUi ui;
  EnlacesColocacion = {};
  RecordarAula = -1;
  const testsupport::SharedGym g = testsupport::BuildSharedGym();
  ColocarSesion(g.bloque2B, CeldaDeDiaFranja(0, 0));
  ASSERT_EQ(CeldaDeDiaFranja(0, 0), CeldaDeAnillo(g.bloque2B));
  int lista[LongListaPegar];
  for (int& e : lista) e = -1;
  EXPECT_EQ(0, AnalizarColocacion(g.ef1A, CeldaDeDiaFranja(0, 2), lista));
  SesionCopiada = g.ef1A;
  TextoCopiado.Celda = -1;
  EXPECT_EQ(0, PegarSesion(0, 2));
  EXPECT_EQ(CeldaDeDiaFranja(0, 2), Sesiones[g.ef1A].Celda);
  EXPECT_EQ(CeldaDeDiaFranja(0, 0), CeldaDeAnillo(g.bloque2B));
  EXPECT_TRUE(ui->boxes.empty());
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EXPECT_TRUE(testsupport::CheckJudgeKeepsEveryRing());
  // A third ring at 09:00 of frame 0 would make three in the gym.
  for (int& e : lista) e = -1;
  EXPECT_EQ(1, AnalizarColocacion(g.ef1B, CeldaDeDiaFranja(0, 2), lista) % 256);
  DosMarcos = 0;
}

namespace {

// Subjects A..D, groups 1A..1D, teachers P1, P2 and rooms R1, R2 (with
// default grids), for lines each test adds.
void SmallData() {
  testsupport::ResetModel();
  for (const char* x : {"A", "B", "C", "D"}) {
    testsupport::AddSubjectName(x);
    testsupport::AddGroup((std::string("1") + x).c_str(), "ESO", "1", x);
  }
  testsupport::AddTeacher("P1");
  testsupport::AddTeacher("P2");
  testsupport::AddRoom("R1");
  testsupport::AddRoom("R2");
}

// The first member (ordinal and block offset 0) of line l's first ring.
int FirstMemberOfLine(int l) {
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == l && Sesiones[s].Ordinal == 0 && Sesiones[s].DesplBloque == 0) return s;
  return -1;
}

}  // namespace

// A room that holds two at 08:00 and one at 09:00, with a class of A at
// 08:00: a two-hour block of B pasted at 08:00 finds a place at each hour by
// the room's capacity at that hour, so nothing has to make room, the paste
// asks nothing and both stay.
TEST(ManualPlacementRooms, ARoomWhoseCapacityDiffersByHourIsJudgedAtEachHour) {
  platform::ScopedRecordingUi ui;
  EnlacesColocacion = {};
  RecordarAula = -1;
  SmallData();
  for (int c = 0; c < CeldasPorCapa; ++c) Aulas[0].Cuadro[c] = '1';
  Aulas[0].Cuadro[0] = Aulas[0].Cuadro[1] = '2';
  const int a = testsupport::AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .aulas = {"R1"}, .nhoras = "1", .sesi = "1"});
  const int b = testsupport::AddLine({.asig = "B", .grupo = "1B", .prof = "P2", .aulas = {"R1"}, .nhoras = "2", .sesi = "2"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  const int sa = FirstMemberOfLine(a), sb = FirstMemberOfLine(b);
  ColocarSesion(sa, 0);
  ASSERT_EQ(0, Sesiones[sa].Celda);
  ASSERT_TRUE(AnilloCabe(sb, 0));
  int lista[LongListaPegar];
  for (int& e : lista) e = -1;
  EXPECT_EQ(0, AnalizarColocacion(sb, 0, lista));
  EXPECT_EQ(-1, lista[0]);
  // "Poner", were the viewer shown.
  bool visor = false;
  EnlacesColocacion.MostrarCambiosMovimiento = [&](const TListaCambios&) {
    visor = true;
    return 200;
  };
  SesionCopiada = sb;
  TextoCopiado.Celda = -1;
  EXPECT_EQ(0, PegarSesion(0, 0));
  EXPECT_FALSE(visor);
  EXPECT_EQ(0, Sesiones[sa].Celda);
  EXPECT_EQ(0, CeldaDeAnillo(sb));
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EnlacesColocacion = {};
}

// The teacher's daily maximum counts the class hours that leave with each
// displaced ring once. A normal connection of two lines whose two-hour block
// holds P1 (row 0) and P2 (row 1): its members of one column share the
// smallest offset, so the anchor found from P1's member of the second hour
// is P2's member of the first, not P1's; counted by anchors, the block left
// P1's day twice. P1, at most two hours a day, with the block and one more
// hour on Monday, would have three hours with a two-hour class of D put over
// the block: too many.
TEST(ManualPlacementTeacherDay, ADisplacedConnectionLeavesTheTeachersDayOnce) {
  platform::ScopedRecordingUi ui;
  EnlacesColocacion = {};
  RecordarAula = -1;
  SmallData();
  const int x = testsupport::AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .aulas = {"R1"}, .nhoras = "2",
                                      .sesi = "2", .ncon = 1, .sesicon = "2"});
  testsupport::AddLine({.asig = "B", .grupo = "1B", .prof = "P2", .aulas = {"R2"}, .nhoras = "2", .sesi = "2",
                        .ncon = 1, .sesicon = "2"});
  const int w = testsupport::AddLine({.asig = "C", .grupo = "1C", .prof = "P1", .aulas = {"R1"}, .nhoras = "1", .sesi = "1"});
  const int z = testsupport::AddLine({.asig = "D", .grupo = "1D", .prof = "P1", .aulas = {"R2"}, .nhoras = "2", .sesi = "2"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  Profesores[0].MAXHDIA = 2;
  int primera = -1, segunda = -1;  // P1's members of the block's first and second hour
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == x && Sesiones[s].NCon != SinValor)
      (Sesiones[s].DesplBloque + Sesiones[s].Ordinal == 0 ? primera : segunda) = s;
  ASSERT_GE(primera, 0);
  ASSERT_GE(segunda, 0);
  ASSERT_TRUE(EstaEnAnillo(primera, segunda));
  // The premise: the anchor is no name of the ring.
  EXPECT_NE(BuscarPrimerMiembro(primera), BuscarPrimerMiembro(segunda));
  ColocarSesion(primera, 0);
  ColocarSesion(FirstMemberOfLine(w), 8);
  ASSERT_EQ(0, Sesiones[primera].Celda);
  ASSERT_EQ(2, Sesiones[segunda].Celda);
  ASSERT_EQ(8, Sesiones[FirstMemberOfLine(w)].Celda);
  int lista[LongListaPegar];
  for (int& e : lista) e = -1;
  const int codigo = AnalizarColocacion(FirstMemberOfLine(z), 0, lista);
  EXPECT_EQ(1, codigo % 256);
  EXPECT_TRUE(EstaEnAnillo(primera, lista[0]));
  EXPECT_NE(0, (codigo >> 8) & ColMaxHorasDia);
}

// A room full of a fixed one-hour class of A and a two-hour block of B: a
// class of C pasted there makes the block leave, never the fixed class, though
// it is the smaller ring.
TEST(ManualPlacementRooms, AFixedRingNeverLeavesAFullRoom) {
  platform::ScopedRecordingUi ui;
  EnlacesColocacion = {};
  RecordarAula = -1;
  SmallData();
  testsupport::AddTeacher("P3");
  for (int c = 0; c < CeldasPorCapa; ++c) Aulas[0].Cuadro[c] = '2';
  const int a = testsupport::AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .aulas = {"R1"}, .nhoras = "1", .sesi = "1"});
  const int b = testsupport::AddLine({.asig = "B", .grupo = "1B", .prof = "P2", .aulas = {"R1"}, .nhoras = "2", .sesi = "2"});
  const int c = testsupport::AddLine({.asig = "C", .grupo = "1C", .prof = "P3", .aulas = {"R1"}, .nhoras = "1", .sesi = "1"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  const int sa = FirstMemberOfLine(a), sb = FirstMemberOfLine(b), sc = FirstMemberOfLine(c);
  ColocarSesion(sa, 0);
  ColocarSesion(sb, 0);
  Sesiones[sa].Estado = SesFija;
  ASSERT_EQ(0, Sesiones[sa].Celda);
  ASSERT_EQ(0, CeldaDeAnillo(sb));
  int lista[LongListaPegar];
  for (int& e : lista) e = -1;
  EXPECT_EQ(1, AnalizarColocacion(sc, 0, lista));
  EXPECT_TRUE(EstaEnAnillo(sb, lista[0]));
  EnlacesColocacion.MostrarCambiosMovimiento = [](const TListaCambios&) { return 200; };
  SesionCopiada = sc;
  TextoCopiado.Celda = -1;
  PegarSesion(0, 0);
  EXPECT_EQ(0, Sesiones[sa].Celda);
  EXPECT_EQ(SesFija, Sesiones[sa].Estado);
  EXPECT_EQ(0, Sesiones[sc].Celda);
  EXPECT_EQ(NoColocada, Sesiones[sb].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EnlacesColocacion = {};
}

// An indeterminate-teacher session of two hours whose first hour the
// panel's reassignment gave P2 and whose second hour finds no teacher (the
// one teacher of its teacher-subject row already teaches 1B): the paste
// refuses it, since no placement keeps an hour without a teacher (the
// rebuild takes such a ring off). Judged by its first hour alone, the ring
// was placed, and the next rebuild took both hours off unasked. With both
// hours given P2 it is placed and a rebuild keeps it.
TEST(ManualPlacementTeachers, ARingWithAnHourLeftWithoutTeacherIsNotPlaced) {
  platform::ScopedRecordingUi ui;
  RecordarAula = -1;
  editors::ValidacionActiva = 0;
  SmallData();
  testsupport::AddTeacherSubjectRow("A", "ESO", "1", {{"P1", 1}});
  const int otra =
      testsupport::AddLine({.asig = "A", .grupo = "1B", .prof = "*", .aulas = {"R2"}, .nhoras = "1", .sesi = "1"});
  const int linea =
      testsupport::AddLine({.asig = "A", .grupo = "1A", .prof = "*", .aulas = {"R1"}, .nhoras = "2", .sesi = "2"});
  for (const bool ambas : {false, true}) {
    SCOPED_TRACE(ambas ? "both hours given P2" : "the first hour given P2");
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    const int x = FirstMemberOfLine(otra), s = FirstMemberOfLine(linea);
    Sesiones[x].ProfesorElegido = 0;
    ColocarSesion(x, CeldaDeDiaFranja(1, 0));
    ASSERT_EQ(CeldaDeDiaFranja(1, 0), Sesiones[x].Celda);
    RecontarUsosAsigProf();
    RecorrerAnillo(s, [&](int m) {
      Sesiones[m].ProfesorReasignado = m == s || ambas ? 1 : SinValor;
      return true;
    });
    HaySolucion = 1;
    EnlacesColocacion = {};
    std::vector<std::string> lineas;
    EnlacesColocacion.MostrarCambiosMovimiento = [&](const TListaCambios& c) {
      lineas = c.Lineas;
      return 200;
    };
    SesionCopiada = s;
    TextoCopiado.Celda = -1;
    const int r = PegarSesion(0, 0);
    if (!ambas) {
      EXPECT_EQ(2, r);
      EXPECT_EQ(NoColocada, CeldaDeAnillo(s));
      // The refusal names the lesson, which is in no connection, by its
      // subject, group and teacher, as the search's incident does.
      ASSERT_FALSE(lineas.empty());
      EXPECT_NE(lineas.end(), std::find(lineas.begin(), lineas.end(),
                                        "Compruebe si el profesor de la asignatura A 1A P2 R1 2.0 es correcto."))
          << ::testing::PrintToString(lineas);
    } else {
      EXPECT_NE(2, r);
      EXPECT_EQ(0, CeldaDeAnillo(s));
    }
    EXPECT_TRUE(testsupport::CheckOccupancy());
    // What the paste left, a rebuild keeps.
    std::vector<int> celdas;
    for (int m = 0; m <= UltimaSesion; ++m) celdas.push_back(Sesiones[m].Celda);
    ASSERT_EQ(1, RegenerarSesiones());
    for (int m = 0; m <= UltimaSesion; ++m) EXPECT_EQ(celdas[static_cast<size_t>(m)], Sesiones[m].Celda) << m;
  }
  EnlacesColocacion = {};
  editors::ValidacionActiva = 1;
}
