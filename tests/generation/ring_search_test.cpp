// Placing one ring by recursive displacement: candidate order, displacement
// depth, locks and the undo of a failed search.
#include <gtest/gtest.h>

#include <vector>

#include "generation/engine/generation_state.h"
#include "generation/engine/member_test.h"
#include "generation/engine/ring_search.h"
#include "model/data_preparation.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/document_state.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/search_control.h"
#include "support/small_schools.h"

using namespace model;
using namespace generation;
using testsupport::CheckOccupancy;
using testsupport::TakeSnapshot;

namespace {

// One group, three teachers with one one-hour ring each (MAT by PR1, LEN by
// PR2, ING by PR3), one room, one day of `horas` hours.
struct Strip {
  int mat, len, ing;
};
Strip BuildStrip(int horas) {
  testsupport::ResetModel();
  testsupport::ResetGenerationGlobals();
  NumDias = 1;
  NumHoras = horas;
  CalcularTramos();
  for (const char* a : {"MAT", "LEN", "ING"}) testsupport::AddSubjectName(a);
  for (const char* p : {"PR1", "PR2", "PR3"}) testsupport::AddTeacher(p);
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddRoom("A1");
  Strip s{};
  int* anillos[] = {&s.mat, &s.len, &s.ing};
  const char* asigs[] = {"MAT", "LEN", "ING"};
  const char* profs[] = {"PR1", "PR2", "PR3"};
  for (int i = 0; i < 3; ++i) {
    testsupport::LineSpec l{.asig = asigs[i], .grupo = "1A", .prof = profs[i], .aulas = {"A1"}, .nhoras = "1",
                            .sesi = "1"};
    *anillos[i] = testsupport::AddLineSessions(testsupport::AddLine(l))[0];
  }
  SesionEnCurso = UltimaSesion;
  return s;
}

void Prohibit(TRecurso& r, std::initializer_list<int> celdas) {
  for (int c : celdas) r.Cuadro[c] = 'z';
}

}  // namespace

TEST(RingSearchTest, PowerBoundsTheDisplacementDepth) {
  // LEN (PR2) can only go to hour 1, where MAT sits; MAT can go to hour 2.
  Strip s = BuildStrip(2);
  Prohibit(Profesores[1], {2, 3});
  ColocarSesion(s.mat, 0);
  testsupport::RecordingSearchControl control;
  const auto antes = TakeSnapshot();

  Potencia = 1;
  EXPECT_EQ(0, ColocarAnilloNormal(s.len, -1));
  EXPECT_EQ(antes, TakeSnapshot());
  EXPECT_GT(control.yields, 0);

  Potencia = 2;
  EXPECT_EQ(1, ColocarAnilloNormal(s.len, -1));
  EXPECT_EQ(0, Sesiones[s.len].Celda);
  EXPECT_EQ(2, Sesiones[s.mat].Celda);
  EXPECT_EQ(0, MemoriaUsada);
  EXPECT_TRUE(CheckOccupancy());
}

TEST(RingSearchTest, FixedRingsAreNeverDisplaced) {
  Strip s = BuildStrip(2);
  Prohibit(Profesores[1], {2, 3});
  ColocarSesion(s.mat, 0);
  Sesiones[s.mat].Estado = SesFija;
  const auto antes = TakeSnapshot();
  Potencia = 6;
  EXPECT_EQ(0, ColocarAnilloNormal(s.len, -1));
  EXPECT_EQ(antes, TakeSnapshot());
  EXPECT_TRUE(CheckOccupancy());
}

TEST(RingSearchTest, ChainOfDisplacementsNeedsOneLevelPerRing) {
  // LEN only at hour 1, MAT only at hours 1-2, ING anywhere: placing LEN
  // moves MAT to hour 2, which moves ING to hour 3.
  Strip s = BuildStrip(3);
  Prohibit(Profesores[1], {2, 3, 4, 5});
  Prohibit(Profesores[0], {4, 5});
  ColocarSesion(s.mat, 0);
  ColocarSesion(s.ing, 2);
  const auto antes = TakeSnapshot();

  Potencia = 2;
  EXPECT_EQ(0, ColocarAnilloNormal(s.len, -1));
  EXPECT_EQ(antes, TakeSnapshot());

  Potencia = 3;
  EXPECT_EQ(1, ColocarAnilloNormal(s.len, -1));
  EXPECT_EQ(0, Sesiones[s.len].Celda);
  EXPECT_EQ(2, Sesiones[s.mat].Celda);
  EXPECT_EQ(4, Sesiones[s.ing].Celda);
  EXPECT_TRUE(CheckOccupancy());
}

TEST(RingSearchTest, RingsAlreadyMovedByTheSearchStayPut) {
  // Two hours only: MAT must leave hour 1 for hour 2, whose ING could only go
  // back to hour 1, now held by the ring being placed. Every power fails and
  // the timetable is as before, rooms and teachers included.
  Strip s = BuildStrip(2);
  Prohibit(Profesores[1], {2, 3});
  ColocarSesion(s.mat, 0);
  ColocarSesion(s.ing, 2);
  Sesiones[s.ing].Estado = SesMarcada;
  const auto antes = TakeSnapshot();
  Potencia = 6;
  EXPECT_EQ(0, ColocarAnilloNormal(s.len, -1));
  EXPECT_EQ(antes, TakeSnapshot());
  EXPECT_TRUE(CheckOccupancy());
  EXPECT_EQ(nullptr, RaizArbol);
  EXPECT_EQ(0, MemoriaUsada);
}

TEST(RingSearchTest, ADisplacedRingWhoseBlockStartsWithAGapComesBackToItsOwnCell) {
  // MAT stands in the second column of a flexible connection's block whose
  // first column is a gap, so its ring starts an hour before MAT. LEN can
  // only go to MAT's hour and MAT nowhere else: every power fails, and MAT
  // must be put back at its own hour, not an hour later on a cell its
  // teacher may not take.
  testsupport::ResetModel();
  testsupport::ResetGenerationGlobals();
  NumDias = 1;
  NumHoras = 3;
  CalcularTramos();
  for (const char* a : {"MAT", "LEN"}) testsupport::AddSubjectName(a);
  for (const char* p : {"PR1", "PR2"}) testsupport::AddTeacher(p);
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddRoom("A1");
  const int lineaMat = testsupport::AddLine(
      {.asig = "MAT", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1", .nconflex = 1});
  const int flexible = testsupport::AddConnectionBlocks(1, {{SinValor, lineaMat}}, {0, 0}, true)[0];
  const int len = testsupport::AddLineSessions(testsupport::AddLine(
      {.asig = "LEN", .grupo = "1A", .prof = "PR2", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"}))[0];
  SesionEnCurso = UltimaSesion;
  Prohibit(Profesores[1], {0, 1, 4, 5});
  Prohibit(Profesores[0], {4, 5});
  ColocarSesion(flexible, 0);
  const int mat = BuscarPrimerMiembro(flexible);
  ASSERT_EQ(2, Sesiones[mat].Celda);
  const auto antes = TakeSnapshot();

  Potencia = 6;
  EXPECT_EQ(0, ColocarAnilloNormal(len, -1));
  EXPECT_EQ(2, Sesiones[mat].Celda);
  EXPECT_EQ(antes, TakeSnapshot());
  EXPECT_TRUE(CheckOccupancy());
}

TEST(RingSearchTest, MovingModeNeverReturnsToTheFormerCell) {
  Strip s = BuildStrip(2);
  EXPECT_EQ(1, ColocarAnilloNormal(s.mat, 0));
  EXPECT_EQ(2, Sesiones[s.mat].Celda);
  QuitarSesion(s.mat);
  Prohibit(Profesores[0], {2, 3});
  EXPECT_EQ(0, ColocarAnilloNormal(s.mat, 0));
  EXPECT_EQ(NoColocada, Sesiones[s.mat].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(RingSearchTest, StopAndSkipRequestsEndTheSearch) {
  Strip s = BuildStrip(2);
  EstadoGeneracion = GenParar;
  EXPECT_EQ(1, ColocarAnilloNormal(s.mat, -1));  // interrupted counts as done for the loop
  EXPECT_EQ(NoColocada, Sesiones[s.mat].Celda);
  EstadoGeneracion = GenSaltarSesion;
  SesionEnCurso = UltimaSesion;
  EXPECT_EQ(0, ColocarAnilloNormal(s.mat, -1));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(RingSearchTest, StrayRoomCellsAreFreedBeforeTheSearch) {
  // A room cell holding a value below a free cell is freed when a search
  // starts, wherever it lies in the used part of a layer; days of fewer,
  // exactly and not a multiple of eight cells.
  struct Caso {
    int horas, capa, celda;
  };
  for (const Caso& caso : {Caso{3, 0, 0}, Caso{3, 2, 5}, Caso{4, 0, 7}, Caso{4, 9, 3}, Caso{7, 0, 13},
                           Caso{7, 1, 6}, Caso{7, 4, 0}}) {
    SCOPED_TRACE(testing::Message() << caso.horas << " hours, layer " << caso.capa << ", cell " << caso.celda);
    Strip s = BuildStrip(caso.horas);
    int* aula = PrepararOcupacion(&Aulas[0]);
    aula[caso.capa * CeldasPorCapa + caso.celda] = CeldaLibre - 2;
    Potencia = 1;
    EXPECT_EQ(1, ColocarAnilloNormal(s.mat, -1));
    for (int l = 0; l < NumCapasAula; ++l)
      for (int c = 0; c < 2 * caso.horas; ++c) EXPECT_GE(aula[l * CeldasPorCapa + c], CeldaLibre) << l << " " << c;
  }
}

namespace {

// The day of each candidate cell, in order of first appearance.
std::vector<int> CandidateDays(int s) {
  int celdas[LongListaCeldas];
  ListarCeldasCandidatas(s, celdas);
  std::vector<int> dias;
  for (int i = 0; i < LongListaCeldas && celdas[i] != -1; ++i) {
    int d = DiaDeCelda(celdas[i]);
    if (dias.empty() || dias.back() != d) dias.push_back(d);
  }
  return dias;
}

}  // namespace

TEST(RingSearchTest, CandidateDaysTakeEverySecondDayFirst) {
  auto escuela = testsupport::BuildTinySchool();
  testsupport::ResetGenerationGlobals();
  PrepararDatosActivo = 1;
  ASSERT_EQ(1, PrepararDatos());
  const int ing1A = escuela.lineas[2];  // three sessions a week, PR3
  const int mat1B = escuela.lineas[5];  // four, PR1
  const int ing = testsupport::AddLineSessions(ing1A)[0];
  const int mat = testsupport::AddLineSessions(mat1B)[0];

  EXPECT_EQ((std::vector<int>{0, 2, 4, 1, 3}), CandidateDays(ing));
  int celdas[LongListaCeldas];
  ListarCeldasCandidatas(ing, celdas);
  int n = 0;
  while (celdas[n] != -1) ++n;
  EXPECT_EQ(5 * 6, n);  // every whole hour of every day, once

  // Four sessions in five days: the teacher's least busy day comes first.
  ColocarSesion(mat, 0);
  EXPECT_EQ(1, DiaInicial(mat));
  EXPECT_EQ((std::vector<int>{1, 3, 0, 2, 4}), CandidateDays(mat));
  NumDias = 6;
  CalcularTramos();
  EXPECT_EQ((std::vector<int>{1, 3, 5, 2, 4, 0}), CandidateDays(mat));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(RingSearchTest, CandidatesFollowTheCellClassesAndTheDayEnd) {
  Strip s = BuildStrip(4);
  TLineaAsig& mat = LineasAsig[Sesiones[s.mat].Linea];
  mat.Cuadro[6] = 'o';
  mat.Cuadro[0] = 'p';
  mat.Cuadro[2] = 'x';
  mat.Cuadro[4] = 'z';
  int celdas[LongListaCeldas];
  ListarCeldasCandidatas(s.mat, celdas);
  EXPECT_EQ(6, celdas[0]);
  EXPECT_EQ(0, celdas[1]);
  EXPECT_EQ(2, celdas[2]);
  EXPECT_EQ(-1, celdas[3]);

  // A two-hour member never gets an anchor whose block would end after the day.
  TSesion& x = Sesiones[s.len];
  x.Longitud = 4;
  ListarCeldasCandidatas(s.len, celdas);
  for (int i = 0; celdas[i] != -1; ++i) EXPECT_LE(celdas[i] + 4, 8);
}

TEST(RingSearchTest, HalfHourModeTriesOddLengthsAtEveryHalfHour) {
  Strip s = BuildStrip(2);
  MediasHoras = 1;
  Sesiones[s.mat].Longitud = 1;  // half an hour
  Sesiones[s.len].Longitud = 2;  // one hour
  int celdas[LongListaCeldas];
  auto count = [&](int anillo) {
    ListarCeldasCandidatas(anillo, celdas);
    int n = 0;
    while (celdas[n] != -1) ++n;
    return n;
  };
  EXPECT_EQ(4, count(s.mat));
  EXPECT_EQ(2, count(s.len));
  shell::SesionesEnMitadHora = 1;
  EXPECT_EQ(3, count(s.len));
  shell::SesionesEnMitadHora = 0;
  MediasHoras = 0;
}
