#pragma once
// A synthetic school of any size in the model's tables, for benchmarks.
//
// The school is written as a user would type it (abbreviations, hour texts,
// session patterns, connection numbers); indices and every derived record
// are left to data preparation. The same forma and seed always give the same
// school. Each group's week, each teacher's load and each room stay within
// the time grid, and the lines of one connection never share a teacher or a
// room, so that the school can also be generated.

#include <vector>

namespace benchsupport {

struct SyntheticSchoolSpec {
  int dias = 5;
  int horas = 7;
  int lineas = 2000;           // subject lines in all, connected ones included
  int conexiones = 50;         // connection numbers 1..conexiones
  int flexibles = 10;          // how many of them are flexible (the last ones)
  int lineasPorConexion = 4;   // lines of a normal connection
  int nivelesFlexible = 2;     // levels of a flexible connection
  int lineasPorNivel = 3;      // lines of each level
  int horasGrupo = 28;         // weekly hours of a group at most
  int horasProfesor = 20;      // weekly hours of a teacher at most
  bool sesionesDobles = false; // loose lines mostly of two-hour sessions
  // Two time frames: every other group lies in frame 1, whose hours start
  // desfaseMarco minutes after frame 0's (hours of 60 minutes from 08:00).
  // The teachers and the special rooms serve both frames.
  bool dosMarcos = false;
  int desfaseMarco = 30;
  int aulasEspeciales = 12;    // special rooms (laboratories, gyms) shared by every group
  int aulasDobles = 0;         // how many special rooms take two rings at once (capacity 2)
  int aulasTotales = 0;        // at least this many rooms: more special rooms, their lessons spread over them
  // The lines' weekly hours in all, when above what the loads above give:
  // loose lines of one hour are given a second ("11"), in line order, a
  // group and a teacher one more hour in each pass over the lines (a group
  // at most its whole week), until the lines hold this many hours.
  int horasTotales = 0;
  unsigned semilla = 1;
};

struct SyntheticSchool {
  int grupos = 0;
  int profesores = 0;
  int aulas = 0;
  int asignaturas = 0;
  int horas = 0;  // the lines' weekly hours in all
  std::vector<int> lineasConectadas;  // the lines of every connection, in order
};

// Allocates the tables on first use, empties them and builds the school.
SyntheticSchool BuildSyntheticSchool(const SyntheticSchoolSpec& forma = {});

// The school at the format's limits: 10,000 subject lines (about 19,000
// sessions) and 1,000 rooms, groups and teachers loaded to cargaPorCiento
// percent of their week.
SyntheticSchoolSpec SpecAtTheLimit(int cargaPorCiento, unsigned semilla = 1);

// A forma for a school of about sesionHoras weekly session hours (5 days of
// 7 hours, a fifth of the connections flexible) whose groups and teachers
// are loaded to cargaPorCiento percent of their week.
SyntheticSchoolSpec SpecForLoad(int sesionHoras, int cargaPorCiento, unsigned semilla = 1);

// A school of about `lineas` subject lines shaped as the one at the limits
// (one connection per 40 lines, a fifth of them flexible, a room for every
// ten lines: SpecForLines(10000, c) is SpecAtTheLimit(c)), groups and
// teachers loaded to cargaPorCiento percent of their week.
SyntheticSchoolSpec SpecForLines(int lineas, int cargaPorCiento, unsigned semilla = 1);

// Gives every loose line a subject that no other line of its group has, so
// that no group needs one subject twice a day (the search moves a second
// session of a subject off a day that has one). Call before data
// preparation.
void MakeSubjectsDistinctPerGroup();

// Every cada-th loose line, paired with a later loose line of the same
// subject and hours in another group of the same level and course, gets the
// indeterminate teacher "*", and so does its pair; their teacher-subject row
// (subject, level, course) names the two lines' teachers with one group each,
// so each teacher keeps its load. A line without such a pair stays as it is.
// Every cada-th line (shifted by half) may also use a second room, a special
// room. Call after MakeSubjectsDistinctPerGroup and before data preparation.
// Returns the lines changed of each kind.
struct ExtraFeatures {
  int indeterminados = 0;
  int variasAulas = 0;
};
ExtraFeatures AddIndeterminateTeachersAndRoomChoices(int cada);

// Places the rings of the sessions made, from the last session down, each at
// the first cell on the hour its anchor takes without a conflict, the cells
// tried in turn from where the ring before was placed (half the week at the
// most). Returns the sessions placed.
int PlaceRingsInTurn();

}  // namespace benchsupport
