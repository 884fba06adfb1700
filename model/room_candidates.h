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

// Whether room aula cannot take the ring of session sesion over [celda,
// celda + longitud) in the session's frame: at some unit the judge does not
// let the ring in (full at some minute, closed there, no layer left). With
// contandoSuAnillo the ring's own members there count as any other ring's
// (the room as it stands, which the session may already be in).
bool AulaLlena(const TRecurso& aula, int sesion, int celda, int longitud, bool contandoSuAnillo = false);

// Whether room aula holds no other ring at any minute of [celda, celda +
// longitud) in session sesion's frame.
bool AulaLibreCapa0(const TRecurso& aula, int sesion, int celda, int longitud);

}  // namespace model
