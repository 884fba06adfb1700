#pragma once
// Placing and removing rings of sessions: the only writers of the occupancy
// buffers of groups, teachers and rooms (besides the resets that empty whole
// buffers). Whether a ring may take its cells is the judge's answer
// (model/clock_occupancy.h); every other condition (grids, preference codes,
// cuts, daily limits) is tested by the caller before it places.
//
// A member takes the cells [Celda, Celda + Longitud) of its group and teacher
// in the layer of its time frame, and of its room in one of the room's ten
// parallel layers.

#include "model/clock_occupancy.h"
#include "model/records.h"

namespace model {

// Room capacity over [celda, celda + longitud) of a room's availability
// grid: the minimum of each cell's capacity ('z' 0; '.', 'p', 'x', 'a', 'd',
// 'o' and '1' 1; '2'..'9' their value; other characters impose nothing),
// starting from 9. Cells outside the grid impose nothing.
int CapacidadAula(const char* cuadro, int celda, int longitud);

// The rings whose cells the primitives below wrote (placed, or taken out)
// since they were last read, each noted once by the member a walk over the
// ring written starts from, kept only while a reader asks for them: a
// generation run keeps its counts of unplaced sessions by them instead of
// counting every session at every ring. The search writes the same few
// rings over and over between two readings, so a note is a test where one
// is kept already, and nothing more when nobody reads them.
//
// AnotarCeldasEscritas starts or stops keeping the notes; the notes kept are
// forgotten either way.
void AnotarCeldasEscritas(bool anotar);
// Calls f(s) for every ring noted, s being the member the walk over it that
// wrote it started from (model::RecorrerAnillo from s meets every member
// written), in the order noted, and forgets them.
void LeerCeldasEscritas(void (*f)(int s));

// Places the ring of s with its start on celda (its anchor, BuscarPrimerMiembro,
// at celda plus the anchor's offset) when the judge lets it in (AnilloCabe):
// every member with a valid line is written. A ring that does not fit (a
// group, teacher or room held at that time, a member past the day's end) is
// taken off instead and stays unplaced. The ring's former cells are not
// freed: callers take a placed ring out first. Marks the solution as changed.
void ColocarSesion(int s, int celda);

// Puts the ring of s back with its start on celda, where it stood when it
// was taken out, once every change made to the timetable since has been
// undone (the search undoing a displacement): the rings placed now are some
// of those that stood beside it then, at the same cells, and it stood there
// with the judge's consent, so it fits, and it is written without asking
// the judge again (debug builds ask, and stop should it refuse). Marks the
// solution as changed.
void ReponerAnillo(int s, int celda);
// The same with the ring's anchor (BuscarPrimerMiembro) already known.
void ReponerAnilloDeAncla(int ancla, int celda);

// Places member s (record sesion) of a ring whose start goes to celda, when
// the judge lets its ring in there: 1. 0 when s is outside 0..UltimaSesion
// or the ring does not fit (then, with primero, the ring is taken off).
int ColocarMiembro(TSesion& sesion, int s, int celda, bool primero);

// Writes member s, as it stands at its own Celda, into the occupancy of its
// group, teacher and room, as ColocarSesion writes a member, without asking
// the judge: for readers that enter a timetable member by member and have
// asked it themselves.
void OcuparCeldasMiembro(int s);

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
// The same with the ring's anchor (BuscarPrimerMiembro) already known.
int CeldaDeAncla(int ancla);

// Whether the ring of s stands whole: its anchor is placed, every valid
// member sits where the anchor puts it, and every cell of every member (on
// the anchor's day) holds a member of the ring in the member's group, teacher
// and room (the room unless one frame's capacity there is 0), as ColocarSesion
// writes them.
bool AnilloEntero(int s);

// Whether the records of the ring of s put it in one piece on one day, as
// placing leaves every ring, before anything of it is in the occupancy: its
// members of a line are all placed or none is, and each placed one stands at
// the ring's cell plus its block offset and ordinal in time units, every
// cell of it on the ring cell's day. The unit is the length of the members'
// records, one half hour or one hour, the same for all of them: a ring of
// whole-hour records is judged in hours also where the mode is half hours
// (a file whose header and records disagree, before FijarMediasHoras
// rebuilds its records). Records before version "E", where a record holds a
// session of several units, are not judged (true). The document readers
// take off every placed ring that does not stand so.
bool AnilloEnSuSitio(int s);


}  // namespace model
