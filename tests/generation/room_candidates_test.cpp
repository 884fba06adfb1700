// The candidate rooms of a session that may use several rooms.
#include <gtest/gtest.h>

#include <vector>

#include "model/rings.h"
#include "model/room_candidates.h"
#include "model/tables.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/small_schools.h"

using namespace model;

namespace {

std::vector<int> Candidates(int s, int celda, int& n) {
  int lista[MaxAulasCandidatas];
  n = ListarAulasCandidatas(s, celda, 2, lista);
  std::vector<int> r;
  for (int x : lista)
    if (x != -1) r.push_back(x);
  return r;
}

}  // namespace

TEST(RoomCandidatesTest, LineRoomsFirstTheRoomAlreadyChosenAndNoFullRoom) {
  auto escuela = testsupport::BuildTinySchool();
  const int linea = testsupport::AddLine(
      {.asig = "MAT", .grupo = "1B", .prof = "PR4", .aulas = {"A*", "LAB"}, .nhoras = "2", .sesi = "11"});
  const auto anillos = testsupport::AddLineSessions(linea);
  int n = 0;
  EXPECT_EQ((std::vector<int>{0, 1, 2}), Candidates(anillos[0], 20, n));
  EXPECT_EQ(3, n);

  // Another placed session of the line already uses LAB: it comes first and
  // its later repeat goes.
  Sesiones[anillos[1]].AulaElegida = 2;
  ColocarSesion(anillos[1], 0);
  EXPECT_EQ((std::vector<int>{2, 0, 1}), Candidates(anillos[0], 20, n));
  EXPECT_EQ(4, n);

  // A1 taken at that hour drops out.
  const int propia = testsupport::AddLineSessions(escuela.lineas[0])[0];
  ColocarSesion(propia, 20);
  EXPECT_EQ((std::vector<int>{2, 1}), Candidates(anillos[0], 20, n));

  // A session with its own room has no candidates.
  EXPECT_TRUE(Candidates(propia, 20, n).empty());
  EXPECT_EQ(0, n);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}
