#pragma once
// The summary of the entity a timetable view shows (the caption of the
// session information panel's hours label), and the gap statistics it and
// the teacher-information report are built from.

#include <string>

#include "model/records.h"

namespace views {

// Counts in half-hour cells for one teacher, group or room (tabla is
// Profesores, Grupos or Aulas): the occupied cells over every layer and day
// (colocadas), its class time from the data less those, never below 0
// (porColocar), and per layer, day and stretch between cuts the span from
// the first to the last occupied cell (permanencia) and the free cells
// inside it (huecos). A free record leaves the four results as they were.
void CalcularHuecos(const model::TRecurso* tabla, int entidad, int& permanencia, int& huecos, int& porColocar,
                    int& colocadas);

// The sessions that show entity of tabla and have it reassigned: for
// teachers the session's teacher or chosen teacher is the entity and its
// reassigned teacher is set; groups by the group; rooms by the room or the
// chosen room.
int ContarReasignadas(const model::TRecurso* tabla, int entidad);

// The summary text of a timetable tab (view kind 1..6), cp1252: the name of
// entity nombrada, then the placed, unplaced, gap, reassigned and
// permanence figures of entity contada in hours, with the translated words.
// Empty when either entity is not in use.
std::string TextoResumen(int tipoVista, int nombrada, int contada);

}  // namespace views
