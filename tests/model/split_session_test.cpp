// Splitting a session into one-member rings, outside and inside a connection.
#include <gtest/gtest.h>

#include "model/data_preparation.h"
#include "model/ring_compare.h"
#include "model/rings.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/small_schools.h"

using namespace model;

TEST(SplitSessionTest, OutsideAConnectionEveryMemberBecomesItsOwnRing) {
  testsupport::TinySchool t = testsupport::BuildTinySchool();
  int s = testsupport::AddLineSessions(t.lineas[3])[0];  // CIE "21": two members
  ColocarSesion(s, 2);
  SolucionModificada = 0;
  DisgregarSesion(s + 1);
  for (int m : {s, s + 1}) {
    const TSesion& x = Sesiones[m];
    EXPECT_EQ(m, x.Siguiente);
    EXPECT_EQ(0, x.Ordinal);
    EXPECT_EQ(1, x.NumPartes);
    EXPECT_EQ(SinValor, x.IdMultihora);
    EXPECT_EQ(1, x.Separada);
  }
  EXPECT_EQ(2, Sesiones[s].Celda);
  EXPECT_EQ(4, Sesiones[s + 1].Celda);
  EXPECT_EQ(1, SolucionModificada);
  EXPECT_TRUE(testsupport::CheckOccupancy());
  // Each part now moves on its own.
  QuitarSesion(s + 1);
  EXPECT_EQ(2, Sesiones[s].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(SplitSessionTest, InAConnectionEachGridColumnBecomesARing) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  int rel = f.lineasConexion[0], eti = f.lineasConexion[1];
  // One block of three columns over two rows, one empty cell.
  int s = testsupport::AddConnectionBlocks(f.conexionNormal, {{rel, rel, SinValor}, {eti, eti, eti}}, {1, 1, 1})[0];
  ColocarSesion(s, 12);
  DisgregarSesion(s + 2);
  for (int col = 0; col < 3; ++col) {
    int fila0 = s + 2 * col, fila1 = fila0 + 1;
    EXPECT_EQ(1, EstaEnAnillo(fila0, fila1)) << col;
    if (col > 0) {
      EXPECT_EQ(0, EstaEnAnillo(fila0, fila0 - 2)) << col;
    }
    for (int m : {fila0, fila1}) {
      EXPECT_EQ(0, Sesiones[m].DesplBloque);
      EXPECT_EQ(1, Sesiones[m].Separada);
      if (Sesiones[m].Linea == SinValor) continue;  // an empty cell keeps its grid values
      const TCeldaConexion* c = AccederCeldaConexion(f.conexionNormal, Sesiones[m].FilaConexion, col);
      ASSERT_NE(nullptr, c);
      EXPECT_EQ(0, c->DesplBloque);
      EXPECT_EQ(1, c->NumPartes);
      EXPECT_EQ(12 + 2 * col, Sesiones[m].Celda) << "nothing unplaced";
    }
  }
  EXPECT_TRUE(testsupport::CheckOccupancy());
  // A column now leaves alone.
  QuitarSesion(s + 2);
  EXPECT_EQ(NoColocada, Sesiones[s + 3].Celda);
  EXPECT_EQ(12, Sesiones[s].Celda);
  EXPECT_EQ(16, Sesiones[s + 5].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(SplitSessionTest, AColumnWhoseMembersAreApartIsNotJoined) {
  // The two members of a column already split off (as a regeneration can
  // leave them): one is placed, the other is not.
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  int s = testsupport::AddConnectionBlocks(f.conexionNormal, {{f.lineasConexion[0], f.lineasConexion[0]},
                                                              {f.lineasConexion[1], f.lineasConexion[1]}},
                                           {1, 1})[0];
  for (int m = s; m < s + 4; ++m) {
    Sesiones[m].Siguiente = m;
    Sesiones[m].Separada = 1;
  }
  ColocarSesion(s + 1, 12);
  ColocarSesion(s + 2, 20);
  ColocarSesion(s + 3, 20);
  DisgregarSesion(s + 2);
  EXPECT_EQ(s, Sesiones[s].Siguiente);
  EXPECT_EQ(s + 1, Sesiones[s + 1].Siguiente);
  EXPECT_EQ(1, EstaEnAnillo(s + 2, s + 3));  // placed together: joined
  EXPECT_EQ(12, Sesiones[s + 1].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(SplitSessionTest, OnlyFlexibleConnectionsAreLeftAlone) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  int s = testsupport::AddConnectionBlocks(f.conexionFlexible, {{f.lineasFlexible[0], f.lineasFlexible[0]}}, {1, 1},
                                           true)[0];
  DisgregarSesion(s);
  EXPECT_EQ(s + 1, Sesiones[s].Siguiente);
  EXPECT_EQ(0, Sesiones[s].Separada);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// A normal connection across the two time frames whose rows share one room
// (here the room a hand change gave every member): as one ring it stands
// in the room once, but its columns split apart would be two rings in it
// at once where frame 1's first hour (08:30-09:30) meets frame 0's second
// (09:00-10:00). The judge would refuse them, so the split is refused with
// its message and leaves the block as it was.
TEST(SplitSessionTest, AConnectionWhoseColumnsWouldShareARoomAtOnceIsNotSplit) {
  platform::ScopedRecordingUi ui;
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
  testsupport::FillFeaturesPeriods(testsupport::FeaturesVariant::TwoFrames);
  CalcularSolapeFranjas();
  const int rel = f.lineasConexion[0], eti = f.lineasConexion[1];
  const int s = testsupport::AddConnectionBlocks(f.conexionNormal, {{rel, rel}, {eti, eti}}, {1, 1})[0];
  const int lab = 2;
  for (int m = s; m < s + 4; ++m) Sesiones[m].AulaReasignada = lab;
  ColocarSesion(s, 2);
  ASSERT_EQ(2, CeldaDeAnillo(s));
  ASSERT_TRUE(testsupport::CheckJudgeKeepsEveryRing());
  std::vector<TSesion> antes(Sesiones + s, Sesiones + s + 4);
  DisgregarSesion(s);
  for (int m = s; m < s + 4; ++m) {
    EXPECT_EQ(antes[m - s].Siguiente, Sesiones[m].Siguiente) << m;
    EXPECT_EQ(antes[m - s].Separada, Sesiones[m].Separada) << m;
    EXPECT_EQ(antes[m - s].NumPartes, Sesiones[m].NumPartes) << m;
    EXPECT_EQ(antes[m - s].Celda, Sesiones[m].Celda) << m;
  }
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_NE(std::string::npos, ui->boxes[0].text.find("Imposible efectuar cambios"));
  EXPECT_TRUE(testsupport::CheckJudgeKeepsEveryRing());
  EXPECT_TRUE(testsupport::CheckOccupancy());
}
