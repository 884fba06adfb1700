#pragma once
// Who holds a teacher, a group or a room at each minute of a day, and
// whether a ring fits: the one judge of the timetable's occupancy. Placing
// (by hand and by the search), the document reader, the rebuild of the
// sessions, the merge and the structure editor all ask it, so what one of
// them lets in the others keep.
//
// The rule, by clock time:
// - a group or a teacher is held by at most one ring at any minute;
// - at every minute, the distinct rings in a room (a ring counting once
//   however many of its members or frames are there) stay within the room's
//   capacity at that minute: the larger of the capacities that the frames'
//   cells covering that minute give, where the two frames' cells differ.
//   A ring never takes a room at a cell of its own frame where the room is
//   closed ('z'); with one time frame such a ring keeps its place without
//   the room, as placing has always written it.
//
// With one time frame cells are the clock: a unit meets exactly the units
// at its own cells. With two, a unit of one frame meets the units of the
// other frame whose periods overlap it (SolapeFranjas); the lists of those
// periods are worked out once from the tables (PrepararSolapes), so the
// judge reads the occupancy at the cells they name, never minute by minute.
// A unit is read at every cell it covers, so a ring anchored on the second
// half of an hour in whole-hour mode (a record a damaged or hand-made file
// may hold) meets the rings of both hours it touches, and they meet it.
//
// The occupancy layers stay the record of who is where (rings.h writes
// them); the judge reads them: a group's or teacher's layer f holds the
// members of frame f, a room's ten layers hold the members of both frames,
// each at its own frame's cell.

#include <vector>

#include "model/records.h"
#include "model/ring_walk.h"
#include "model/time_grid.h"

namespace model {

// The record whose occupancy a member holds: its reassigned entity, else its
// own, else (teachers and rooms) the one chosen for it, the first of them in
// use; null when none is. Placing writes these records and the judge reads
// them.
const TRecurso* GrupoDeMiembro(const TSesion& x);
const TRecurso* ProfesorDeMiembro(const TSesion& x);
const TRecurso* AulaDeMiembro(const TSesion& x);

// --- The clock ----------------------------------------------------------------

// The minutes [Desde, Hasta) of day Dia that one time unit takes. With one
// time frame a cell is half an hour from the start of the day (cells are
// the clock); with two, the unit's period in its frame's table.
struct TTramoReloj {
  int Dia = -1;
  int Desde = 0;
  int Hasta = 0;
};
// The unit of frame marco that starts at cell celda (Dia -1 outside the grid).
TTramoReloj RelojUnidad(int marco, int celda);
// The span of a placed member, from its first cell to its last (Dia -1 when
// it is not placed).
TTramoReloj RelojMiembro(const TSesion& x);

// The slots of frame fb that overlap slot sa of frame fa (fa != fb), from
// SolapeFranjas, and whether they cover every minute of sa. Empty with one
// time frame, for a frame not in use and for fa == fb (a frame's own units
// meet at their own cells only).
struct TSolapesFranja {
  uint8_t n = 0;
  bool cubierta = false;
  uint8_t franjas[FranjasPorMarco] = {};
};
const TSolapesFranja& SolapesFranja(int fa, int fb, int sa);
// Works the lists out again from SolapeFranjas and the period tables'
// minutes. CalcularSolapeFranjas calls it; whoever writes SolapeFranjas
// another way must call it after.
void PrepararSolapes();

// --- Who is there -------------------------------------------------------------

// The rings that hold group or teacher r at the time of the unit of frame
// marco starting at cell celda: the members in r's layer marco at the
// unit's cells and, with two frames, the members in the other frame's layer
// at the cells of the units that overlap it that day. One member per ring, the ring of fuera (when given)
// left out. At most max are written to ocupantes; returns how many.
int OcupantesPersona(const TRecurso& r, int marco, int celda, const AnilloConocido* fuera, int* ocupantes, int max);

// A stretch of a unit's minutes over which the same rings hold a room: the
// room's capacity there and the rings (one member each) other than the
// judged one. TramosAula writes the capacity, N and the first N rings of
// each stretch it returns and nothing else, so that an array of stretches
// costs nothing to declare where the search judges every cell.
struct TTramoAula {
  int Capacidad;
  int N;
  int Anillos[2 * NumCapasAula];
};
inline constexpr int MaxTramosAula = FranjasPorMarco + 1;

// The room at the time of the unit of frame marco starting at cell celda,
// stretch by stretch: with one frame, one stretch (its own cells' capacity
// and the rings at its first cell) and one more for a later cell that a
// ring not at the first holds; with no unit of the other frame meeting it,
// one stretch (the rings at any of its cells); with two, one per
// overlapping unit of the other frame (the rings of both, under the larger
// of the two cells' capacities) and one for the minutes no such unit covers.
// propia is the capacity at the unit's own cells. Returns the number of
// stretches written (at most max).
int TramosAula(const TRecurso& aula, int marco, int celda, const AnilloConocido* fuera, TTramoAula* tramos,
               int max, int& propia);

// How a room takes one more ring at a unit.
enum class AdmisionAula {
  Cabe,        // within the capacity at every minute, and a layer to write it in
  SinAula,     // one time frame, closed at the unit's cells: the ring keeps its place without the room
  Cerrada,     // two time frames, closed at the unit's own cells
  Llena,       // some minute would pass the capacity (lleno names a ring there)
  SinCapa,     // the room's ten layers at the cell are all taken
};
// Whether room aula takes the ring of fuera (left out of the count) at the
// unit of frame marco starting at celda; lleno gets a ring that fills it.
AdmisionAula AdmiteAula(const TRecurso& aula, int marco, int celda, const AnilloConocido& fuera, int* lleno = nullptr);

// Which rings must leave room aula for one more ring (fuera's) to take the
// unit of frame marco at celda: in each stretch past its capacity, the rings
// already leaving (saliendo) count first, then the rings that may move
// (movible), in the stretch's order, join salen until a place is free. A
// ring chosen for one stretch counts for the others. False when some
// stretch cannot get a place, or the room is closed at the unit's cells.
template <class Saliendo, class Movible>
bool DejarSitioAula(const TRecurso& aula, int marco, int celda, const AnilloConocido* fuera, Saliendo&& saliendo,
                    Movible&& movible, int* salen, int& n, int max);

// --- Whether a ring fits ------------------------------------------------------

// Whether the ring of s can be put with its start on celda: every valid
// member's cells lie in the grid on celda's day, no other ring holds a
// member's group or teacher at any minute of it, and every member's room
// takes the ring (AdmiteAula). The ring's own current place is left out.
bool AnilloCabe(int s, int celda);
// The same for a ring already walked (its origen, s above).
bool AnilloCabe(const AnilloConocido& anillo, int celda);

// --- What the judge last let stand --------------------------------------------

// A fingerprint of everything the judge reads to say whether a ring fits
// where it stands: the grid's shape and unit, the frames and their lists of
// overlapping slots, each session record's place, ring, frame, group,
// teacher and room fields, each group's, teacher's and room's use, and each
// room's cells (closed, or how many rings it takes). The occupancy layers
// hold the placed records (every step that places or takes off a member
// writes both), so the records stand for them. O(sessions + entities).
uint64_t HuellaJuez();
// The judge has just let every placed ring stand where it is (the reader
// entered each through it and took none off; the test whether the sessions
// stand as the data build them asked it of each): what it read is noted.
void AnotarAnillosAdmitidos();
// Whether the judge let every placed ring stand where it is over exactly
// what it reads now (the fingerprint noted is the fingerprint now), so that
// it would again: told from the content, whoever changed what since.
bool AnillosAdmitidosSinCambios();

// A session of another ring that stands in the way of the ring of s put
// with its start on celda: one holding a member's group or teacher at that
// time, or one in a room that the ring would take past its capacity. -1 when
// nothing does (the ring may still not fit: a member past the day's end or a
// room closed there; AnilloCabe tells).
int AnilloQueEstorba(int s, int celda);

// The rings in the way of the ring of s at celda, one member each (the
// holders of its groups and teachers, and the rings of every room stretch
// that the ring would take past its capacity), at most max; returns how many.
int AnillosQueEstorban(int s, int celda, int* estorban, int max);

// --- A day by the clock -------------------------------------------------------

// One placed member holding an entity on a day, with its clock span.
struct TOcupacionReloj {
  int Sesion = -1;
  int Marco = 0;
  int Celda = -1;
  int Desde = 0;
  int Hasta = 0;
};
// The placed members that hold group, teacher or room r on day dia, each
// once, in the order of their start (then of their frame and cell).
void OcupacionDia(const TRecurso& r, bool esAula, int dia, std::vector<TOcupacionReloj>& ocupacion);

// --- Templates ----------------------------------------------------------------

namespace detalle_ocupacion {
bool MismoAnillo(int a, int b);
}

template <class Saliendo, class Movible>
bool DejarSitioAula(const TRecurso& aula, int marco, int celda, const AnilloConocido* fuera, Saliendo&& saliendo,
                    Movible&& movible, int* salen, int& n, int max) {
  TTramoAula tramos[MaxTramosAula];
  int propia = 0;
  const int t = TramosAula(aula, marco, celda, fuera, tramos, MaxTramosAula, propia);
  if (propia <= 0) return !DosMarcos || static_cast<unsigned>(marco) >= NumMarcos ? true : false;
  auto elegido = [&](int v) {
    for (int i = 0; i < n; ++i)
      if (detalle_ocupacion::MismoAnillo(salen[i], v)) return true;
    return false;
  };
  for (int i = 0; i < t; ++i) {
    const TTramoAula& tramo = tramos[i];
    int faltan = tramo.N - (tramo.Capacidad - 1);
    for (int j = 0; j < tramo.N && faltan > 0; ++j)
      if (elegido(tramo.Anillos[j]) || saliendo(tramo.Anillos[j])) --faltan;
    for (int j = 0; j < tramo.N && faltan > 0; ++j) {
      const int v = tramo.Anillos[j];
      if (elegido(v) || saliendo(v) || !movible(v) || n >= max) continue;
      salen[n++] = v;
      --faltan;
    }
    if (faltan > 0) return false;
  }
  return true;
}

}  // namespace model
