#pragma once
// Moving a session (or a free text) of a timetable by dragging it to
// another period: what the press takes from the cell, and the move made at
// the release, through the manual placement service. The gesture itself
// (hit tests, cursor, the session panel) belongs to the view.

#include <functional>

#include "model/records.h"

namespace views {

// The manual placement service: puts SesionCopiada (or, when it is -1, the
// copied free text) with its ring's anchor at (dia, franja) and returns 0
// placed without conflict, 1 nothing to put, 2 impossible or refused,
// 6 placed and the displaced rings to be placed again by generation,
// 200 placed leaving the displaced rings unplaced.
using TPegarSesion = std::function<int(int dia, int franja)>;

// What the press takes from the origin cell (DiaOrigen, FranjaOrigen,
// EntidadOrigen of tabla, frame model::MarcoMostrado): SesionOrigen, the
// member occupying it, and TextoOrigen, its free text.
void AgarrarCelda(const model::TRecurso* tabla);

// The move of a release on (dia, franja) of what the press grabbed: the
// timetable is valued and the move list emptied, the grabbed ring (or free
// text) is taken out and handed to pegar with its anchor placed so that the
// grabbed period lands on the drop (not before the day's start); when pegar
// refuses, the ring goes back where it was with its room choices, or the
// free text is written again at its cell; on 6 lanzar("PonerDesplazadas")
// runs. Returns pegar's result, or -1 when nothing was grabbed.
int MoverAgarrado(const model::TRecurso* tabla, int dia, int franja, const TPegarSesion& pegar,
                  const std::function<void(const char* modo)>& lanzar);

// The placement used until the change viewer can show the consequences of
// a move: the copied ring is placed when every cell it needs is free and
// allowed (no 'z' cell of its line, group or teacher; with two time frames
// no other ring holds its group, teacher or room at an overlapping time of
// either frame) and it stays within the anchor's day; otherwise nothing changes, the user is told the move
// is impossible, and the result is 2. A copied free text is written on the
// cell for the view's entity (tablaVista, entidadVista) when that entity
// has no free text there. Results as TPegarSesion.
int PegarSesionSinVisor(int dia, int franja, const model::TRecurso* tablaVista, int entidadVista);

}  // namespace views
