// The session information panel's room list and re-placement cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/rings.h"
#include "model/tables.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/small_schools.h"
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

TEST(SessionInfoRoomsTest, AnUnplacedSessionMarksNoRoomAndHasNoCellToGoBackTo) {
  auto escuela = testsupport::BuildTinySchool();
  const int cie = testsupport::AddLineSessions(escuela.lineas[3])[0];
  const int mat = testsupport::AddLineSessions(escuela.lineas[5])[0];
  ColocarSesion(mat, 2);
  ColocarSesion(cie, 6);
  // A placed ring goes back to its first member's cell, from any member.
  EXPECT_EQ(6, views::CeldaDeRecolocacion(cie + 1));
  QuitarSesion(cie);
  EXPECT_EQ((std::vector<std::string>{"A1:", "A2:", "LAB:"}), Lista(cie));
  EXPECT_EQ(-1, views::CeldaDeRecolocacion(cie));
  EXPECT_EQ(-1, views::CeldaDeRecolocacion(-1));
}
