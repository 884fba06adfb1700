/*
 * Builds two small timetables for tests of rooms shared by two time frames, and rearranges the
 * session table of whatever model is loaded. Each builder resets the model, adds subjects, groups,
 * teachers and rooms, sets DosMarcos and the period starts of each frame, adds lines, builds the
 * sessions and takes ring heads from RingsOfLine. ReorderRings touches only Sesiones up to
 * UltimaSesion and follows their Siguiente links.
 */
#include "support/frame_rooms.h"

#include <algorithm>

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
  // The trailing 1 places 1B in frame 1, whose periods are set below.
  AddGroup("1B", "ESO", "1", "B", 1);
  AddTeacher("P1");
  AddTeacher("P2");
  f.aulaR = AddRoom("R");
  f.aulaQ = AddRoom("Q");
  for (int c = 0; c < CeldasPorCapa; ++c) Aulas[f.aulaQ].Cuadro[c] = 'z';
  DosMarcos = 1;
  // Starts are in minutes: frame 0 begins at 480 and frame 1 at 510, each with six periods of 60
  // minutes.
  SetPeriods(0, {480, 540, 600, 660, 720, 780}, {60, 60, 60, 60, 60, 60});
  SetPeriods(1, {510, 570, 630, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  const int mat = AddLine({.asig = "MAT", .grupo = "1A", .prof = "P1", .aulas = {"R"}, .nhoras = "1", .sesi = "1"});
  LineSpec len{.asig = "LEN", .grupo = "1B", .prof = "P2", .aulas = {"R", "Q"}, .nhoras = "1", .sesi = "1"};
  // With fijarR, Q is dropped and R is LEN's only room.
  if (fijarR) len.aulas = {"R"};
  f.lineaLen = AddLine(len);
  BuildSessionsFromLines();
  f.mat = RingsOfLine(mat).at(0);
  f.len = RingsOfLine(f.lineaLen).at(0);
  // Only MAT is placed, so LEN's session stays free for the test.
  ColocarSesion(f.mat, CeldaDeDiaFranja(0, 2));
  return f;
}

SharedGym BuildSharedGym(int retraso) {
  ResetModel();
  SharedGym g;
  AddSubjectName("EF");
  const char* grupos[] = {"1A", "1B", "2A", "2B"};
  const char* profes[] = {"P1", "P2", "P3", "P4"};
  for (int i = 0; i < 4; ++i) {
    // A name beginning with '1' gives course 1 and frame 0, any other gives course 2 and frame 1;
    // grupos[i] + 1 is the letter.
    AddGroup(grupos[i], "ESO", grupos[i][0] == '1' ? "1" : "2", grupos[i] + 1, i < 2 ? 0 : 1);
    AddTeacher(profes[i]);
  }
  g.gimnasio = AddRoom("G");
  for (int c = 0; c < CeldasPorCapa; ++c) Aulas[g.gimnasio].Cuadro[c] = '2';
  DosMarcos = 1;
  std::vector<int> inicio0, inicio1, hora;
  for (int h = 0; h < 6; ++h) {
    inicio0.push_back(480 + 60 * h);
    // With the default retraso of 30, frame 1 starts at 510, 570, ... while frame 0 starts at 480,
    // 540, ...
    inicio1.push_back(480 + retraso + 60 * h);
    hora.push_back(60);
  }
  SetPeriods(0, inicio0, hora);
  SetPeriods(1, inicio1, hora);
  int lineas[4];
  for (int i = 0; i < 4; ++i)
    lineas[i] = AddLine({.asig = "EF", .grupo = grupos[i], .prof = profes[i], .aulas = {"G"},
                         .nhoras = i < 3 ? "1" : "2", .sesi = i < 3 ? "1" : "2"});
  BuildSessionsFromLines();
  g.ef1A = RingsOfLine(lineas[0]).at(0);
  g.ef1B = RingsOfLine(lineas[1]).at(0);
  g.ef2A = RingsOfLine(lineas[2]).at(0);
  // Each field takes the first ring of its line.
  g.bloque2B = RingsOfLine(lineas[3]).at(0);
  return g;
}

std::vector<int> ReorderRings(const std::vector<int>& orden, bool invertidos) {
  const int n = UltimaSesion + 1;
  std::vector<int> anillo(static_cast<size_t>(n), -1);
  std::vector<std::vector<int>> anillos;
  // Records are gathered into rings by walking Siguiente from each record not yet in a ring. A
  // walk stops at an index out of range, at a record already taken, or after n steps, so an open
  // or looping chain still ends.
  for (int s = 0; s < n; ++s) {
    if (anillo[s] >= 0) continue;
    std::vector<int> miembros;
    for (int m = s, pasos = 0; m >= 0 && m < n && anillo[m] < 0 && pasos < n; m = Sesiones[m].Siguiente, ++pasos) {
      anillo[m] = static_cast<int>(anillos.size());
      miembros.push_back(m);
    }
    // Sorting by index gives every ring its own record order, whichever member the walk started
    // from.
    std::sort(miembros.begin(), miembros.end());
    if (invertidos) std::reverse(miembros.begin(), miembros.end());
    anillos.push_back(miembros);
  }
  std::vector<int> puestos;
  std::vector<char> tomado(anillos.size(), 0);
  // Rings named in orden come first, each only once even if several of its members are listed;
  // indices out of range are ignored.
  for (int s : orden)
    if (s >= 0 && s < n && !tomado[anillo[s]]) {
      tomado[anillo[s]] = 1;
      puestos.push_back(anillo[s]);
    }
  for (size_t a = 0; a < anillos.size(); ++a)
    if (!tomado[a]) puestos.push_back(static_cast<int>(a));
  // nuevo maps each old index to its new one. With rings {0,1} and {2} and orden {2}, ring {2}
  // goes first, so nuevo is {1,2,0}.
  std::vector<int> nuevo(static_cast<size_t>(n), -1);
  int k = 0;
  for (int a : puestos)
    for (int m : anillos[a]) nuevo[m] = k++;
  // The copy is needed because the writes land at new positions that may not have been read yet.
  // Links inside the table are renumbered, and any others are kept as they are.
  std::vector<TSesion> copia(Sesiones, Sesiones + n);
  for (int s = 0; s < n; ++s) {
    TSesion x = copia[s];
    x.Siguiente = x.Siguiente >= 0 && x.Siguiente < n ? nuevo[x.Siguiente] : x.Siguiente;
    Sesiones[nuevo[s]] = x;
  }
  return nuevo;
}

}  // namespace testsupport
