#pragma once
// The timetables of a solution view as plain text for the clipboard: cells
// separated by tabs, lines ended by LF, so that a word processor or a
// spreadsheet turns them into tables. Single views give one block of rows
// per entity (optionally between the marker lines "VINICIO" and "VFIN" that
// a word-processor macro cuts the text at); all-entity views give one table
// with a row group per entity and a column per day and hour.
//
// The text is built in the tables' code page (cp1252); the view converts
// it to Unicode when it hands it to the clipboard.

#include <string>
#include <vector>

#include "views/core/view_state.h"

namespace shell {
struct TConfigVista;
}

namespace views {

// What the selection dialog chose.
struct TOpcionesPortapapeles {
  int desde = 0;  // first timetable number; < 1 with hasta < 1: no range
  int hasta = 0;
  // Abbreviations separated by commas; empty copies every entity.
  std::string abreviaturas;
  bool soloActual = false;     // only the view's current entity
  bool identificador = false;  // a line with the entity's abbreviation
  bool dias = false;           // day header
  bool horas = false;          // hour column (single) or hour header (table)
  bool marcas = true;          // VINICIO / VFIN lines
};

// The entities to copy, in the order of the ids (the rows of the view's
// entity table in the grid's order): rows of the indeterminate pseudo
// entity, of no entity in memory or of a free record are skipped; the others
// are numbered from 1 and kept when they pass the range, the abbreviation
// list and the current-only switch (actual: the view's entity).
std::vector<int> EntidadesPortapapeles(const model::TRecurso* tabla, const std::vector<int>& ids, int actual,
                                       const TOpcionesPortapapeles& o);

// A row of a copy is a slot of one time frame: a group's own in its single
// timetable, the first frame for teachers and rooms and in the table of all
// timetables (its columns are every row's). A row shows, by the clock, what
// holds the entity at some minute of that slot's time unit in either frame
// (views/core/clock_cells.h), so that a teacher's classes of the second
// frame are copied at the rows of their times; its hour label, "Hora" and
// "Dura" are the rows' frame's.
//
// One line (linea) of the row of slot franja of an entity on a day, for
// the session sesion found there: the elements of the view's cell layout
// for the (linea + 1)-th member that holds the entity over the row's time,
// each cut and padded to its width and followed by separador, the last
// separator replaced by fin. Appends to texto and returns 1; -1 when fewer
// than linea + 1 members show the entity there; -2 when the cell has no text
// at all (no session, or accumulated groups past line 0). A layout that
// writes no element gives the lone fin character.
int TextoCeldaPortapapeles(const TEstadoVista& vista, const shell::TConfigVista& config, int sesion, int linea,
                           int franja, int dia, int entidad, char separador, char fin, std::string& texto);

// The text of the single timetables (view kinds 1 to 3) of the entities.
std::string TextoHorariosPortapapeles(const TEstadoVista& vista, const shell::TConfigVista& config,
                                      const std::vector<int>& entidades, const TOpcionesPortapapeles& o);
// The table of all timetables (view kinds 4 to 6) of the entities.
std::string TextoCuadroPortapapeles(const TEstadoVista& vista, const shell::TConfigVista& config,
                                    const std::vector<int>& entidades, const TOpcionesPortapapeles& o);

}  // namespace views
