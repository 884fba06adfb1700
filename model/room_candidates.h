#pragma once
// The rooms a session that may use several rooms (Aula Variable) can take at
// a cell: the room its line already uses, then every room in use that one of
// the line's room texts names (wildcards allowed), without the rooms that
// other members of its ring hold or that are full over the session's cells.

#include "model/records.h"

namespace model {

inline constexpr int MaxAulasCandidatas = 400;

// Fills lista[0..MaxAulasCandidatas) with candidate room indices in order of
// preference, -1 where none or where a candidate was dropped. Returns the
// number of entries appended before dropping (0 when the session's Aula is
// not Variable).
int ListarAulasCandidatas(int sesion, int celda, int longitud, int* lista);

// The members that room aula holds at the time of day of cell celda, taken
// in the time frame of session sesion: every member in the room's layers, on
// celda's day, whose own slot overlaps celda's (one frame, or the session's
// own frame: the same slot; the other frame: overlapping periods). A room's
// layers keep each member at its own frame's cell, so a member of the other
// frame that shares the room's time may sit at another cell. At most max are
// written to recogidos; returns how many were written.
int RecogerOcupantesAula(const TRecurso& aula, int sesion, int celda, int* recogidos, int max);

// Whether room aula cannot take session sesion over [celda, celda +
// longitud) with capacidad places: with one time frame some cell has none of
// the room's first capacidad layers free; with two, at some unit of the span
// the members that share the room's time (RecogerOcupantesAula) fill the
// capacity, or the capacity is 0. Cells outside the timetable are skipped.
bool AulaLlena(const TRecurso& aula, int sesion, int celda, int longitud, int capacidad);

// Whether room aula holds nobody over [celda, celda + longitud) at session
// sesion's time: layer 0 free with one time frame; with two, no member of
// either frame at an overlapping time.
bool AulaLibreCapa0(const TRecurso& aula, int sesion, int celda, int longitud);

}  // namespace model
