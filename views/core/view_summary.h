#pragma once
// The summary of the entity a timetable view shows (the caption of the
// session information panel's hours label), and the gap statistics it and
// the teacher-information report are built from.

#include <string>

#include "model/records.h"

namespace views {

// Counts in half hours for one teacher, group or room (tabla is
// Profesores, Grupos or Aulas), both time frames together, as the judge
// holds the entity: the cells of its members on every day (colocadas), its
// class time from the data less those, never below 0 (porColocar), and by
// the clock, per day and stretch between cuts (a member belongs to the
// stretch of its own first slot), the class time (TiempoLectivo) from the
// first member's start to the last one's end (permanencia) and the part of
// it where it holds nothing (huecos), from minutes to the nearest half
// hour. With one time frame cells are the clock. A free record leaves the
// four results as they were.
void CalcularHuecos(const model::TRecurso* tabla, int entidad, int& permanencia, int& huecos, int& porColocar,
                    int& colocadas);

// A count of half hours as hours, as every report writes them: a whole
// number of hours without decimals ("1"), a half with one decimal after
// the program's decimal separator ("1,5"), whatever the locale.
std::string TextoHoras(int medias, const std::string& separador);

// The sessions that show entity of tabla and have it reassigned: for
// teachers the session's teacher or chosen teacher is the entity and its
// reassigned teacher is set; groups by the group; rooms by the room or the
// chosen room.
int ContarReasignadas(const model::TRecurso* tabla, int entidad);

// The summary text of a timetable tab (view kind 1..6), cp1252: the name of
// entity nombrada, then the placed, unplaced, gap, reassigned and
// permanence figures of entity contada in hours (TextoHoras, with the
// program's decimal separator), with the translated words. Empty when
// either entity is not in use.
std::string TextoResumen(int tipoVista, int nombrada, int contada, const std::string& separador);

}  // namespace views
