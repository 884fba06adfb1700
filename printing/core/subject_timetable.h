#pragma once
// The timetable of one subject: one row per printed period of the day, one
// text per day with a line for every session of the subject placed there
// (the teacher's name, then the group and room abbreviations in brackets).
// Built from the in-memory model; the printout stores the rows in its table
// and prints the first five days.

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class DbfDatabase;
}

namespace printing {

// The table the subject timetable report reads, in the start folder.
inline constexpr const char* TablaHorarioAsignatura = "horarioasig.dbf";

inline constexpr int DiasHorarioAsignatura = 7;
inline constexpr int DiasImpresosHorarioAsignatura = 5;

struct TFilaHorarioAsig {
  int N = 0;         // cell of the day the row stands for
  std::string Hora;  // "1", "2", ... in row order
  // The session lines of each day (code page 1252), each ended by "\r\n".
  std::string Dia[DiasHorarioAsignatura];
};

struct THorarioAsignatura {
  std::string NombreAsignatura;  // the subject name's NOMBRE
  std::vector<TFilaHorarioAsig> Filas;
  int MaxSesionesCelda = 0;  // the most sessions of the subject in one cell of the week
};

// The line of a session: the effective teacher's name, then " (group-room)",
// " (group)" or " (room)" by the abbreviations known.
std::string TextoSesionAsignatura(int sesion);

// The rows of the subject whose abbreviation is abrev (exact): a row for
// every cell 0, paso, 2 x paso... of the day (paso 1 in half-hour mode, else
// 2), and each placed session of the subject on the row of its cell; a
// session that starts on the second half of an hour in whole-hour mode has
// no row and is left out. False, and nothing built, for an empty or unknown
// abbreviation.
bool ConstruirHorarioAsignatura(std::string_view abrev, THorarioAsignatura& h);

// Re-creates the table (N small integer, Hora 30 characters, Dia1..Dia7
// memos, index "N") in the database's folder and writes the rows in order.
// Throws platform::DbfError when it cannot be written.
void EscribirTablaHorarioAsignatura(platform::DbfDatabase& db, const THorarioAsignatura& h);

}  // namespace printing
