// The session information panel's room list and re-placement cell, and the
// connection grid the panel and the session editor draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "support/frame_rooms.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/ring_sessions.h"
#include "support/small_schools.h"
#include "views/core/session_connection.h"
#include "views/core/session_info_rooms.h"

using namespace model;

namespace {

// "ABREV:OCUP" of each row in list order; the running numbers must follow it.
std::vector<std::string> Lista(int s) {
  std::vector<std::string> r;
  auto filas = views::ListarAulasLibres(s);
  for (size_t i = 0; i < filas.size(); ++i) {
    EXPECT_EQ(static_cast<int>(i) + 1, filas[i].N);
    r.push_back(filas[i].ABREV + ":" + filas[i].OCUP);
  }
  return r;
}

}  // namespace

TEST(SessionInfoRoomsTest, BusyRoomsAreMarkedOverTheRemainingCellsAndListedLast) {
  auto escuela = testsupport::BuildTinySchool();
  const int cie = testsupport::AddLineSessions(escuela.lineas[3])[0];  // 1A CIE in LAB, two members
  const int mat = testsupport::AddLineSessions(escuela.lineas[5])[0];  // 1B MAT in A2
  ColocarSesion(cie, 2);                                              // cells 2..5
  ColocarSesion(mat, 2);                                              // cells 2..3
  ASSERT_EQ(4, Sesiones[cie + 1].Celda);

  struct Caso {
    int sesion;
    std::vector<std::string> lista;
  };
  const Caso casos[] = {
      // From the first member to the end of the block: A2 is taken at 2..3.
      {cie, {"A1:", "A2:X", "LAB:X"}},
      // The second member only covers 4..5, where A2 is free.
      {cie + 1, {"A1:", "A2:", "LAB:X"}},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.lista, Lista(c.sesion)) << c.sesion;

  // A room that holds two classes at those cells still has a free layer.
  Aulas[1].Cuadro[2] = Aulas[1].Cuadro[3] = '2';
  EXPECT_EQ((std::vector<std::string>{"A1:", "A2:", "LAB:X"}), Lista(cie));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// With two time frames a room is busy for a session wherever a member of
// the other frame holds it at an overlapping time: LEN 1B, placed on Monday
// 08:30-09:30 (frame 1) without a room, finds R busy with MAT 1A from 09:00
// (frame 0), and Q closed.
TEST(SessionInfoRoomsTest, ARoomTheOtherFrameHoldsAtAnOverlappingTimeIsBusy) {
  const testsupport::RoomAcrossFrames f = testsupport::BuildRoomAcrossFrames();
  ColocarSesion(f.len, f.celdaLen);
  ASSERT_EQ(f.celdaLen, Sesiones[f.len].Celda);
  EXPECT_EQ((std::vector<std::string>{"R:X", "Q:X"}), Lista(f.len));
  QuitarSesion(f.mat);
  EXPECT_EQ((std::vector<std::string>{"R:", "Q:X"}), Lista(f.len));
  DosMarcos = 0;
}

TEST(SessionInfoRoomsTest, AnUnplacedSessionMarksNoRoomAndHasNoCellToGoBackTo) {
  auto escuela = testsupport::BuildTinySchool();
  const int cie = testsupport::AddLineSessions(escuela.lineas[3])[0];
  const int mat = testsupport::AddLineSessions(escuela.lineas[5])[0];
  ColocarSesion(mat, 2);
  ColocarSesion(cie, 6);
  // A placed ring goes back to its first member's cell, from any member.
  EXPECT_EQ(6, CeldaDeAnillo(cie + 1));
  QuitarSesion(cie);
  EXPECT_EQ((std::vector<std::string>{"A1:", "A2:", "LAB:"}), Lista(cie));
  EXPECT_EQ(-1, CeldaDeAnillo(cie));
  EXPECT_EQ(-1, CeldaDeAnillo(-1));
}

// The drawn connection grid of a session in a normal connection: its cell
// records where the session is placed and picks it; the block band picks
// nothing.
TEST(SessionConnectionTest, ACellOfTheDrawnGridStandsForTheSessionRecordedThere) {
  platform::ScopedRecordingUi ui;
  const auto escuela = testsupport::BuildFeaturesSchool();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  const int rel = testsupport::RingsOfLine(escuela.lineasConexion[0]).at(0);
  ASSERT_EQ(escuela.conexionNormal, views::ConexionDeSesion(rel));
  ColocarSesion(rel, 2);
  views::AnotarSesionesEnRejilla(rel);
  const TSesion& x = Sesiones[rel];
  const TCeldaConexion* c = AccederCeldaConexion(escuela.conexionNormal, x.FilaConexion, x.ColumnaConexion);
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(rel, c->Sesion);
  EXPECT_EQ(2, c->ValorTrabajo);
  EXPECT_EQ(rel, views::SesionDeCeldaRejilla(rel, x.ColumnaConexion, x.FilaConexion + 1));
  EXPECT_EQ(-1, views::SesionDeCeldaRejilla(rel, x.ColumnaConexion, 0));
  EXPECT_GT(views::ColumnasUsadasConexion(escuela.conexionNormal), x.ColumnaConexion);
  // Outside connections a column stands for the k-th session of the line.
  const int mat = testsupport::RingsOfLine(escuela.tiny.lineas[0]).at(0);
  EXPECT_EQ(SinValor, views::ConexionDeSesion(mat));
  const std::vector<int> linea = views::SesionesDeLinea(Sesiones[mat].Linea);
  ASSERT_GE(linea.size(), 2u);
  EXPECT_EQ(linea[1], views::SesionDeCeldaRejilla(mat, 1, 0));
  EXPECT_EQ(-1, views::SesionDeCeldaRejilla(mat, static_cast<int>(linea.size()), 0));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}
