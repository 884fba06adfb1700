#pragma once
// Placing and removing rings of sessions: the only writers of the occupancy
// buffers of groups, teachers and rooms (besides the resets that empty whole
// buffers). They test nothing but the occupancy itself; every other
// condition (grids, preference codes, cuts, daily limits) is tested by the
// caller before it places.
//
// A member takes the cells [Celda, Celda + Longitud) of its group and teacher
// in the layer of its time frame, and of its room in one of the room's ten
// parallel layers chosen by the room's capacity at the member's own cells.

#include "model/records.h"

namespace model {

// Room capacity over [celda, celda + longitud) of a room's availability
// grid: the minimum of each cell's capacity ('z' 0; '.', 'p', 'x', 'a', 'd',
// 'o' and '1' 1; '2'..'9' their value; other characters impose nothing),
// starting from 9. Cells outside the grid impose nothing.
int CapacidadAula(const char* cuadro, int celda, int longitud);

// Places the ring of s with its anchor (BuscarPrimerMiembro) at celda: every
// member with a valid line is written by ColocarMiembro, the anchor first. A
// conflict at the anchor removes the whole ring again (its Celda stays -1);
// a conflicting cell of another member is left to the ring that holds it.
// Marks the solution as changed.
void ColocarSesion(int s, int celda);

// Places member s (record sesion) of a ring whose anchor goes to celda.
// 0 when s is outside 0..UltimaSesion, or when primero is set and a cell is
// held by another ring (the ring is then removed again); 1 otherwise. Cells
// that fall on a later day than celda are not written.
int ColocarMiembro(TSesion& sesion, int s, int celda, bool primero);

// Takes the ring of s out of the timetable: every member with a valid line
// goes through QuitarMiembro. Marks the solution as changed. Returns the
// former cell of the first member met that was placed, -1 when none was.
int QuitarSesion(int s);

// Takes member s out: Celda := -1 and Estado := 0 (fixed, marked and locked
// flags are lost; callers that keep them restore them); every cell of its
// group's and teacher's layers 0 and Marco holding a member of the ring is
// freed; every room cell holding a member of the ring is freed and the
// room's layers above it move down, so that occupied layers stay packed from
// layer 0. Returns celdaPrevia, or the member's former Celda when celdaPrevia
// is -1.
int QuitarMiembro(TSesion& sesion, int s, int celdaPrevia);

// The cell ColocarSesion puts the ring of s at to bring it back where it
// stands (its anchor's cell less the anchor's block offset); -1 when the
// anchor is not placed.
int CeldaDeAnillo(int s);

// Whether the ring of s stands whole: its anchor is placed, every valid
// member sits where the anchor puts it, and every cell of every member (on
// the anchor's day) holds a member of the ring in the member's group, teacher
// and room (the room unless one frame's capacity there is 0), as ColocarSesion
// writes them.
bool AnilloEntero(int s);

// A session of another ring that stands in the way of the ring of s put
// with its start on celda: it holds a cell of a member's group or teacher
// in the member's frame, or a cell of the other frame that falls at the
// same time, or it fills the member's room where no layer within the room's
// capacity is left (with two frames: where the members of other rings that
// the room holds at an overlapping time of day, in either frame, fill its
// capacity). -1 when nothing does. Cells on a later day than celda's
// are not looked at, as placing does not write them.
int AnilloQueEstorba(int s, int celda);

}  // namespace model
