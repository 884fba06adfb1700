#pragma once
// Measures taken of a timetable or of the data: the gaps, prohibited and
// undesired cells of one entity's timetable, whether a session at a cell
// keeps its subject spread over the week, the class time that the data give
// a group, teacher or room, and the hours of a subject in a level and course.

#include <vector>

#include "model/records.h"

namespace model {

// For one teacher, group or room (tabla is Profesores, Grupos or Aulas): the
// free cells between the first and last taken cells of each stretch of each
// day (huecos), and the taken cells whose condition ('x', 'z' from the grid
// with the codes written over it) is above 'w' (prohibidas) or above 'o'
// (noDeseadas). All in cells. A group's timetable is the layer of its own
// time frame; a teacher's or room's cell is taken when layer 0 or 1 holds a
// member. All three are 0 for an entity outside its table.
void ContarHuecos(const TRecurso* tabla, int entidad, int& huecos, int& prohibidas, int& noDeseadas);

// Whether session sesion, put at celda, keeps its subject spread over the
// week for its group (else teacher, else room): a level from -1 to 3, the
// lower the worse; 3 also when the test does not apply. With the alternation
// code among the line's codes nivel is taken as 3.
int ComprobarAlternancia(int sesion, int celda, int nivel);

// Class time from the data, in half-hour units: tipo 1 group, 2 teacher,
// 3 room; 0 for any other tipo.
int CalcularHorasRecurso(int tipo, int entidad);
// A line outside connections gives its NHORAS; a connected line (NCONFLEX,
// else NCON) gives its sessions outside the connection (SESI minus SESICON,
// when positive) and, once per connection, the longest cell of each column of
// the connection's grid among the cells whose line belongs to the entity.
int CalcularHorasGrupo(int grupo);
int CalcularHorasAula(int aula);
// As above for the teacher's own lines, plus the hours of every
// teacher-subject column naming the teacher: BuscarHorasAsigCurso x groups.
int CalcularHorasProfesor(int profesor);

// The class time of every group, teacher and room at once (what
// CalcularHorasRecurso gives each), in one walk over the lines and one over
// the teacher-subject rows: entry i of each is the entity of index i, for
// the first NumGrupos, NumProfesores and NumAulas records.
struct THorasRecursos {
  std::vector<int> grupos, profesores, aulas;
};
THorasRecursos CalcularHorasRecursos();

// NHORAS (in half hours) of the line with teacher "*" and subject asig for
// the first group of level nivel and course curso that has one; 0 if none.
int BuscarHorasAsigCurso(const char* asig, const char* nivel, const char* curso);

}  // namespace model
