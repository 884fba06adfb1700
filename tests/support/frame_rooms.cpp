#include "support/frame_rooms.h"

#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "support/session_building.h"
#include "support/small_schools.h"

namespace testsupport {

using namespace model;

RoomAcrossFrames BuildRoomAcrossFrames(bool fijarR) {
  ResetModel();
  RoomAcrossFrames f;
  AddSubjectName("MAT");
  AddSubjectName("LEN");
  AddGroup("1A", "ESO", "1", "A");
  AddGroup("1B", "ESO", "1", "B", 1);
  AddTeacher("P1");
  AddTeacher("P2");
  f.aulaR = AddRoom("R");
  f.aulaQ = AddRoom("Q");
  for (int c = 0; c < CeldasPorCapa; ++c) Aulas[f.aulaQ].Cuadro[c] = 'z';
  DosMarcos = 1;
  SetPeriods(0, {480, 540, 600, 660, 720, 780}, {60, 60, 60, 60, 60, 60});
  SetPeriods(1, {510, 570, 630, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  const int mat = AddLine({.asig = "MAT", .grupo = "1A", .prof = "P1", .aulas = {"R"}, .nhoras = "1", .sesi = "1"});
  LineSpec len{.asig = "LEN", .grupo = "1B", .prof = "P2", .aulas = {"R", "Q"}, .nhoras = "1", .sesi = "1"};
  if (fijarR) len.aulas = {"R"};
  f.lineaLen = AddLine(len);
  BuildSessionsFromLines();
  f.mat = RingsOfLine(mat).at(0);
  f.len = RingsOfLine(f.lineaLen).at(0);
  ColocarSesion(f.mat, CeldaDeDiaFranja(0, 2));
  return f;
}

}  // namespace testsupport
