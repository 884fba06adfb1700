// Combination records: clearing, recording a displacement tree depth first
// within the 200 moves of the working record, and applying a record.
#include <gtest/gtest.h>

#include "generation/engine/combinations.h"
#include "generation/engine/generation_state.h"
#include "model/rings.h"
#include "model/tables.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/search_control.h"
#include "support/small_schools.h"

using namespace generation;

// VaciarCombinaciones takes a flag: 1 empties only the working record at MovimientosActuales and
// the count NumCombinaciones, while 0 also empties the stored alternatives such as
// Combinaciones[3].
TEST(CombinationsTest, ClearingTheWorkingRecordKeepsTheAlternatives) {
  testsupport::ResetGenerationGlobals();
  Combinaciones[3].numMovimientos = 2;
  Combinaciones[MovimientosActuales].numMovimientos = 5;
  NumCombinaciones = 4;
  VaciarCombinaciones(1);
  EXPECT_EQ(0, NumCombinaciones);
  EXPECT_EQ(2, Combinaciones[3].numMovimientos);
  EXPECT_EQ(0, Combinaciones[MovimientosActuales].numMovimientos);
  // An emptied record is not just a zero count: its first move is the end marker, with session -1.
  EXPECT_EQ(-1, Combinaciones[MovimientosActuales].movimientos[0].sesion);
  VaciarCombinaciones(0);
  EXPECT_EQ(0, Combinaciones[3].numMovimientos);
}

// NuevoNodo adds MemoriaNodo to MemoriaUsada for each node, and LiberarNodo on the root gives back
// its child as well, so after both trees are freed the usage is 0 again.
TEST(CombinationsTest, MovesAreRecordedDepthFirstAndBoundedAt200) {
  testsupport::ResetGenerationGlobals();
  TNodoDesplazamiento* raiz = NuevoNodo(nullptr);
  raiz->entradas[0] = {10, -1, 4, nullptr, nullptr};
  raiz->entradas[1] = {20, -1, 6, nullptr, nullptr};
  TNodoDesplazamiento* hijo = NuevoNodo(raiz);
  hijo->entradas[0] = {30, 4, 8, nullptr, raiz};
  raiz->entradas[0].hijo = hijo;
  EXPECT_EQ(2 * MemoriaNodo, MemoriaUsada);

  // The walk is depth first: root entry 0 (session 10), then the child hung from that entry (30,
  // cells 4 to 8), then root entry 1 (20), for three moves in all and a return of 1.
  ASSERT_EQ(1, AnotarMovimientos(raiz));
  const TCombinacion& c = Combinaciones[MovimientosActuales];
  ASSERT_EQ(3, c.numMovimientos);
  EXPECT_EQ(10, c.movimientos[0].sesion);
  EXPECT_EQ(30, c.movimientos[1].sesion);
  EXPECT_EQ(4, c.movimientos[1].celdaOrigen);
  EXPECT_EQ(8, c.movimientos[1].celdaDestino);
  EXPECT_EQ(20, c.movimientos[2].sesion);

  // A tree that would need more than the record holds adds nothing.
  Combinaciones[MovimientosActuales].numMovimientos = MaxMovimientos - 2;
  // With MaxMovimientos - 2 moves already used, three more do not fit. The call returns 0 and
  // leaves the count as it was, so nothing is half written.
  EXPECT_EQ(0, AnotarMovimientos(raiz));
  EXPECT_EQ(MaxMovimientos - 2, Combinaciones[MovimientosActuales].numMovimientos);

  TNodoDesplazamiento* vacio = NuevoNodo(nullptr);
  VaciarCombinaciones(1);
  // A node with no entries records no moves and still counts as a success.
  EXPECT_EQ(1, AnotarMovimientos(vacio));
  EXPECT_EQ(0, Combinaciones[MovimientosActuales].numMovimientos);
  LiberarNodo(vacio);
  LiberarNodo(raiz);
  EXPECT_EQ(0, MemoriaUsada);
}

// a at cell 0 and b at cell 2 trade places, and c, never placed, goes to cell 4. The occupancy
// check afterwards shows the exchange leaves no double bookings. The second field of a move is the
// destination and the third the origin.
TEST(CombinationsTest, ApplyingSwapsRingsWithoutCollisions) {
  auto escuela = testsupport::BuildTinySchool();
  testsupport::ResetGenerationGlobals();
  const int a = testsupport::AddLineSessions(escuela.lineas[0])[0];
  const int b = testsupport::AddLineSessions(escuela.lineas[1])[0];
  const int c = testsupport::AddLineSessions(escuela.lineas[2])[0];
  model::ColocarSesion(a, 0);
  model::ColocarSesion(b, 2);
  TCombinacion& r = Combinaciones[MovimientosActuales];
  r.movimientos[0] = {a, 2, 0};
  r.movimientos[1] = {b, 0, 2};
  r.movimientos[2] = {c, 4, -1};  // was not placed
  r.movimientos[3] = {-1, -1, -1};
  r.numMovimientos = 4;
  AplicarCombinacion(MovimientosActuales);
  EXPECT_EQ(2, model::Sesiones[a].Celda);
  EXPECT_EQ(0, model::Sesiones[b].Celda);
  EXPECT_EQ(4, model::Sesiones[c].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());

  // A destination of -1 takes the ring out of the timetable.
  r.movimientos[0] = {a, -1, 2};
  r.numMovimientos = 1;
  AplicarCombinacion(MovimientosActuales);
  EXPECT_EQ(model::NoColocada, model::Sesiones[a].Celda);
}
