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

// Whether some cell of [celda, celda + longitud) has none of the room's
// first capacidad layers free (cells outside the timetable are skipped).
bool AulaLlena(const TRecurso& aula, int celda, int longitud, int capacidad);

}  // namespace model
