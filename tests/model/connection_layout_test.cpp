// Connection layout: normal and flexible grids, block numbering, keeping an
// earlier layout, further arrangements and the permutations they walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "model/connection_layout.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "support/connection_grids.h"
#include "support/small_schools.h"

using namespace model;
using testsupport::ConnectionBlocks;
using testsupport::ConnectionRow;

namespace {

constexpr int N = 255;  // no block number

class ConnectionLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    PrepararDatosActivo = 1;
    ConexionARedistribuir = SinValor;
    std::fill(std::begin(PosicionesDistribucion), std::end(PosicionesDistribucion), 0);
    for (const char* asig : {"A", "B", "C", "D", "E"}) testsupport::AddSubjectName(asig);
    for (const char* prof : {"T1", "T2", "T3", "T4", "T5"}) testsupport::AddTeacher(prof);
    testsupport::AddGroup("G", "ESO", "1", "A");
  }

  // A line of a normal connection.
  int Normal(const char* asig, const char* prof, int ncon, const char* sesicon) {
    return testsupport::AddLine({.asig = asig, .grupo = "G", .prof = prof, .ncon = ncon, .sesicon = sesicon});
  }
  // A line of a flexible connection at a level.
  int Flexible(const char* asig, const char* prof, int nconflex, int nivel, const char* sesicon) {
    return testsupport::AddLine(
        {.asig = asig, .grupo = "G", .prof = prof, .nconflex = nconflex, .nivelcon = nivel, .sesicon = sesicon});
  }
  const TCeldaConexion& Celda(int k, int fila, int c) { return *AccederCeldaConexion(k, fila, c); }

  platform::ScopedRecordingUi ui;
};

}  // namespace

TEST_F(ConnectionLayoutTest, NormalConnectionGridBlocksAndSummaryRow) {
  int a = Normal("A", "T1", 1, "2");
  int b = Normal("B", "T2", 1, ".1");
  ASSERT_EQ(1, PrepararDatos());
  ASSERT_EQ(2, Conexiones[1].Filas);
  EXPECT_EQ("AA..", ConnectionRow(1, 0, 4, {{a, 'A'}}));
  EXPECT_EQ(".B..", ConnectionRow(1, 1, 4, {{b, 'B'}}));
  for (int c : {0, 1}) {
    const TCeldaConexion& x = Celda(1, 0, c);
    EXPECT_EQ(2, x.Longitud);
    EXPECT_EQ(c, x.Ordinal);
    EXPECT_EQ(2, x.NumPartes);
    EXPECT_EQ(0, x.IdMultihora);
    EXPECT_EQ(1, x.Conexion);
    EXPECT_EQ(0, x.DesplBloque);
  }
  const TCeldaConexion& cb = Celda(1, 1, 1);
  EXPECT_EQ(1, cb.NumPartes);
  EXPECT_EQ(SinValor, cb.IdMultihora);
  EXPECT_EQ(1, cb.DesplBloque);
  std::vector<int> bloques(30, N);
  bloques[0] = bloques[1] = 1;
  EXPECT_EQ(bloques, ConnectionBlocks(1, 30));
}

TEST_F(ConnectionLayoutTest, BlocksOfSingleColumnsAndOfAFullGrid) {
  int a = Normal("A", "T1", 1, "1.1");
  int b = Normal("B", "T2", 1, ".1.");
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ("A.A.", ConnectionRow(1, 0, 4, {{a, 'A'}}));
  EXPECT_EQ(".B..", ConnectionRow(1, 1, 4, {{b, 'B'}}));
  // Empty columns use up numbers too but show none.
  EXPECT_EQ((std::vector<int>{1, 2, 3, N, N}), ConnectionBlocks(1, 5));

  // One day of two hours, both filled: the block reaching the last column
  // gets no number.
  NumDias = 1;
  NumHoras = 2;
  LineasAsig[b].NCON = SinValor;
  std::strcpy(LineasAsig[a].SESICON, "11");
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ((std::vector<int>{1, N}), ConnectionBlocks(1, 2));
}

TEST_F(ConnectionLayoutTest, GroupsCountAsOneSessionInBothModes) {
  int a = Normal("A", "T1", 1, "(11)2");
  ASSERT_EQ(1, PrepararDatos());
  struct Esperada {
    int ordinal, partes, id;
  };
  const Esperada completa[] = {{0, 2, 0}, {1, 2, 0}, {0, 2, 1}, {1, 2, 1}};
  for (int c = 0; c < 4; ++c) {
    const TCeldaConexion& x = Celda(1, 0, c);
    EXPECT_EQ(a, x.Linea);
    EXPECT_EQ(completa[c].ordinal, x.Ordinal) << c;
    EXPECT_EQ(completa[c].partes, x.NumPartes) << c;
    EXPECT_EQ(completa[c].id, x.IdMultihora) << c;
  }
  EXPECT_EQ((std::vector<int>{1, 1, 2, 2, N}), ConnectionBlocks(1, 5));

  // Half-hour mode: one cell per half hour, a length of 1½ hours is three.
  MediasHoras = 1;
  std::strcpy(LineasAsig[a].SESICON, "1\xBD");
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(60, Conexiones[1].Columnas);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(1, Celda(1, 0, c).Longitud);
    EXPECT_EQ(c, Celda(1, 0, c).Ordinal);
    EXPECT_EQ(3, Celda(1, 0, c).NumPartes);
  }
  EXPECT_EQ(SinValor, Celda(1, 0, 3).Linea);
}

TEST_F(ConnectionLayoutTest, FlexibleConnectionNeedsLevelsFromOneToTwenty) {
  struct Caso {
    int nivelA, nivelB;
    bool rejilla;
  };
  const Caso casos[] = {{0, 0, false}, {1, 21, false}, {1, SinValor, false}, {1, 20, true}};
  for (const Caso& caso : casos) {
    testsupport::ResetModel();
    for (const char* asig : {"A", "B"}) testsupport::AddSubjectName(asig);
    testsupport::AddTeacher("T1");
    testsupport::AddTeacher("T2");
    testsupport::AddGroup("G", "ESO", "1", "A");
    Flexible("A", "T1", 3, caso.nivelA, "1");
    Flexible("B", "T2", 3, caso.nivelB, "1");
    ASSERT_EQ(1, PrepararDatos());
    EXPECT_EQ(caso.rejilla, Conexiones[3].Rejilla != nullptr) << caso.nivelA << " " << caso.nivelB;
    EXPECT_EQ(caso.rejilla ? 2 : 0, Conexiones[3].Filas);
  }
}

TEST_F(ConnectionLayoutTest, FlexibleLevelTriesItsOrdersInTurn) {
  // Level 1: P (teacher T1) takes column 0. Level 2: X (T1) cannot share
  // column 0 with P. In the first order (X, Y, Z) Y's double session is
  // pushed past X and the row ends beyond the widest level (4 columns);
  // the second order (Y, Z, X) fits.
  int p = Flexible("A", "T1", 2, 1, "1");
  int x = Flexible("B", "T1", 2, 2, "1");
  int y = Flexible("C", "T2", 2, 2, "2");
  int z = Flexible("D", "T3", 2, 2, "1");
  ASSERT_EQ(1, PrepararDatos());
  ASSERT_EQ(2, Conexiones[2].Filas);
  EXPECT_EQ("P....", ConnectionRow(2, 0, 5, {{p, 'P'}}));
  EXPECT_EQ("YYZX.", ConnectionRow(2, 1, 5, {{x, 'X'}, {y, 'Y'}, {z, 'Z'}}));
  EXPECT_EQ(1, LineasAux[x].EnDistribucion);
  EXPECT_EQ(SinValor, Celda(2, 1, 0).Conexion);  // flexible cells carry the line's own NCON
}

TEST_F(ConnectionLayoutTest, LevelOf21LinesLaysOutTwenty) {
  int primera = -1, ultima = -1;
  for (int i = 0; i < 21; ++i) {
    int l = Flexible("A", "", 2, 1, "1");
    if (i == 0) primera = l;
    ultima = l;
  }
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(primera, Celda(2, 0, 0).Linea);
  EXPECT_EQ(SinValor, Celda(2, 0, 20).Linea);
  EXPECT_EQ(0, LineasAux[ultima].EnDistribucion);
}

TEST_F(ConnectionLayoutTest, EarlierLayoutIsKeptOnlyWhenItIsAReordering) {
  int a = Normal("A", "T1", 1, "2");
  int b = Normal("B", "T2", 1, "1");
  ASSERT_EQ(1, PrepararDatos());
  const TConexion& cx = Conexiones[1];
  const std::vector<TCeldaConexion> nueva(cx.Rejilla, cx.Rejilla + (cx.Filas + 1) * cx.Columnas);
  const std::map<int, char> letras = {{a, 'A'}, {b, 'B'}};

  // The user's layout: A's double session at columns 3-4, B at column 5.
  auto elegir = [&] {
    std::copy(nueva.begin(), nueva.end(), cx.Rejilla);
    std::swap(cx.Rejilla[0], cx.Rejilla[3]);
    std::swap(cx.Rejilla[1], cx.Rejilla[4]);
    std::swap(cx.Rejilla[cx.Columnas], cx.Rejilla[cx.Columnas + 5]);
  };
  elegir();
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ("...AA.", ConnectionRow(1, 0, 6, letras));
  EXPECT_EQ(".....B", ConnectionRow(1, 1, 6, letras));

  // Asked to lay it out afresh, the new layout wins.
  ConexionARedistribuir = 1;
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ("AA....", ConnectionRow(1, 0, 6, letras));
  ConexionARedistribuir = SinValor;

  // An earlier layout that lacks a cell of the new one is dropped.
  elegir();
  IniciarCeldaConexion(cx.Rejilla[4]);
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ("AA....", ConnectionRow(1, 0, 6, letras));

  // A week made shorter (the structure editor deleted a day) keeps the
  // earlier layout cut to the new grid when nothing of it lay beyond; a
  // layout with a cell beyond the new grid is dropped.
  for (const bool masAlla : {false, true}) {
    SCOPED_TRACE(masAlla ? "a cell beyond the shorter week" : "nothing beyond the shorter week");
    NumDias = 5;
    ASSERT_EQ(1, PrepararDatos());
    elegir();
    if (masAlla) std::swap(cx.Rejilla[cx.Columnas + 5], cx.Rejilla[cx.Columnas + cx.Columnas - 1]);
    NumDias = 4;
    ASSERT_EQ(1, PrepararDatos());
    ASSERT_EQ(4 * NumHoras, cx.Columnas);
    EXPECT_EQ(masAlla ? "AA...." : "...AA.", ConnectionRow(1, 0, 6, letras));
    EXPECT_EQ(masAlla ? "B....." : ".....B", ConnectionRow(1, 1, 6, letras));
  }
  NumDias = 5;
}

TEST_F(ConnectionLayoutTest, EarlierLayoutPuttingTwoRowsOfOneTeacherTogetherIsDropped) {
  int p = Flexible("A", "T1", 2, 1, "1");
  int q = Flexible("B", "T2", 2, 2, "1");
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ("Q..", ConnectionRow(2, 1, 3, {{q, 'Q'}}));
  // Now Q has P's teacher: the earlier layout would put both in column 0.
  std::strcpy(LineasAsig[q].PROF, "T1");
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ("P..", ConnectionRow(2, 0, 3, {{p, 'P'}}));
  EXPECT_EQ(".Q.", ConnectionRow(2, 1, 3, {{q, 'Q'}}));
}

TEST_F(ConnectionLayoutTest, ConflictsFollowNestedConnections) {
  // Flexible connection 2 with a nested normal connection 5 (lines N1, N2).
  int n1 = testsupport::AddLine({.asig = "A", .grupo = "G", .prof = "T1", .ncon = 5, .nconflex = 2,
                                 .nivelcon = 1, .sesicon = "1"});
  int n2 = testsupport::AddLine({.asig = "B", .grupo = "G", .prof = "T2", .ncon = 5, .nconflex = 2,
                                 .nivelcon = 2, .sesicon = "1"});
  int libre = Flexible("C", "T2", 2, 3, "1");
  int otra = Flexible("D", "T4", 2, 3, "1");
  ASSERT_EQ(1, PrepararDatos());
  // The nested lines run in parallel; the line sharing T2 with N2 keeps away.
  EXPECT_EQ("N.", ConnectionRow(2, 0, 2, {{n1, 'N'}}));
  EXPECT_EQ("N.", ConnectionRow(2, 1, 2, {{n2, 'N'}}));
  EXPECT_EQ("OL", ConnectionRow(2, 2, 2, {{libre, 'L'}, {otra, 'O'}}));
  // Against row 0 (N1, teacher T1) the free line conflicts through N2, the
  // other member of N1's nested connection.
  EXPECT_EQ(1, ConflictoColumnaConexion(2, libre, 0));
  EXPECT_EQ(0, ConflictoColumnaConexion(2, otra, 0));
  EXPECT_EQ(0, ConflictoColumnaConexion(2, n2, 0));
}

TEST_F(ConnectionLayoutTest, SiguienteDistribucionRotatesUntilUsedUp) {
  int p = Flexible("A", "T1", 2, 1, "1");
  int x = Flexible("B", "T2", 2, 2, "1");
  int y = Flexible("C", "T3", 2, 2, "1");
  int w = Flexible("E", "T5", 2, 2, "1");
  Normal("D", "T4", 1, "1");
  ASSERT_EQ(1, PrepararDatos());
  const std::map<int, char> letras = {{p, 'P'}, {x, 'X'}, {y, 'Y'}, {w, 'W'}};
  ASSERT_EQ("XYW.", ConnectionRow(2, 1, 4, letras));

  // A normal connection has no further arrangements.
  const std::vector<int> bloquesNormal = ConnectionBlocks(1, 30);
  EXPECT_EQ(0, SiguienteDistribucion(1));
  EXPECT_EQ(bloquesNormal, ConnectionBlocks(1, 30));

  EXPECT_EQ(1, SiguienteDistribucion(2));
  EXPECT_EQ("P...", ConnectionRow(2, 0, 4, letras));
  EXPECT_EQ("YWX.", ConnectionRow(2, 1, 4, letras));
  EXPECT_EQ(1, PosicionesDistribucion[1]);
  // The summary row numbers every column.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), ConnectionBlocks(2, 4));
  EXPECT_EQ(1, SiguienteDistribucion(2));
  EXPECT_EQ("WXY.", ConnectionRow(2, 1, 4, letras));
  EXPECT_EQ(1, SiguienteDistribucion(2));
  EXPECT_EQ("XYW.", ConnectionRow(2, 1, 4, letras));
  EXPECT_EQ(0, SiguienteDistribucion(2));
  EXPECT_EQ("XYW.", ConnectionRow(2, 1, 4, letras));

  // Set back to 0, the positions start again; a column holding a placed
  // session stays where it is.
  std::fill(std::begin(PosicionesDistribucion), std::end(PosicionesDistribucion), 0);
  Conexiones[2].Rejilla[Conexiones[2].Columnas + 0].ValorTrabajo = 12;
  EXPECT_EQ(1, SiguienteDistribucion(2));
  EXPECT_EQ("XWY.", ConnectionRow(2, 1, 4, letras));
}

TEST_F(ConnectionLayoutTest, SiguienteDistribucionWithOneRowOnlyRenumbers) {
  Flexible("A", "T1", 2, 1, "2");
  Flexible("B", "T2", 2, 1, "1");
  ASSERT_EQ(1, PrepararDatos());
  ASSERT_EQ(1, Conexiones[2].Filas);
  for (int c = 0; c < Conexiones[2].Columnas; ++c) Conexiones[2].Rejilla[Conexiones[2].Columnas + c].Longitud = 0;
  EXPECT_EQ(0, SiguienteDistribucion(2));
  EXPECT_EQ((std::vector<int>{1, 1, 2, 3}), ConnectionBlocks(2, 4));
}

TEST(ConnectionPermutations, CalcularPermutacionTable) {
  struct Caso {
    int n;
    int64_t k;
    std::vector<int> esperada;
  };
  const std::vector<Caso> casos = {
      {1, 0, {0}},
      {2, 0, {0, 1}},
      {2, 5, {1, 0}},
      {3, 0, {2, 1, 0}},
      {3, 1, {1, 2, 0}},
      {3, 2, {2, 0, 1}},
      {3, 3, {0, 2, 1}},
      {3, 4, {1, 0, 2}},
      {3, 5, {0, 1, 2}},
      {4, 23, {0, 1, 2, 3}},
      {4, 0, {3, 2, 1, 0}},
      // Beyond 12 items the count of arrangements needs 64 bits.
      {14, Factorial(14) - 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
  };
  for (const Caso& c : casos) {
    uint8_t salida[20] = {};
    CalcularPermutacion(c.n, c.k, salida);
    EXPECT_EQ(c.esperada, std::vector<int>(salida, salida + c.n)) << c.n << " " << c.k;
  }
  // Every k of n = 5 gives a different arrangement.
  std::set<std::vector<int>> vistas;
  for (int k = 0; k < 120; ++k) {
    uint8_t salida[20] = {};
    CalcularPermutacion(5, k, salida);
    vistas.insert(std::vector<int>(salida, salida + 5));
  }
  EXPECT_EQ(120u, vistas.size());
  EXPECT_EQ(1, Factorial(0));
  EXPECT_EQ(1, Factorial(1));
  EXPECT_EQ(120, Factorial(5));
  EXPECT_EQ(6227020800LL, Factorial(13));
  EXPECT_EQ(2432902008176640000LL, Factorial(20));
}
