#pragma once
// What one search remembers of the rings it meets. The rings (their members,
// lines and offsets) do not change while a search runs: only cells, states
// and chosen teachers and rooms do. So a ring's anchor and its identity are
// worked out once per search and per session, instead of walking the ring
// each time a displaced-ring list or a candidate list asks for them.

#include <cstdint>

#include "model/records.h"

namespace generation {

// Starts the memory of a new search (every session forgotten) and ends it.
// Outside a search every question walks the ring as before.
void EmpezarBusquedaAnillos();
void TerminarBusquedaAnillos();

// The mark of the search under way, 0 outside one. Other per-search
// memories (the line grids) key their entries by it.
unsigned SelloBusquedaActual();

namespace detalle {
struct TAnilloRecordado {
  unsigned selloAncla;
  int ancla;
  unsigned selloClave;
  int clave;
  unsigned selloFirma;
  uint64_t firma;
  unsigned selloAsignaturas;
  uint64_t asignaturas;
};
extern TAnilloRecordado Recordados[model::MaxSesiones];
extern unsigned SelloBusqueda;
// The locks of the search under way, by session (BloqueadaEnBusqueda): the
// lock itself, and whether the session is listed among those cleared when
// the search ends (Bloqueadas, each once).
inline constexpr uint8_t Bloqueada = 1, Listada = 2;
extern uint8_t Bloqueos[model::MaxSesiones];
extern int Bloqueadas[model::MaxSesiones];
extern int NumBloqueadas;
int AnclaNueva(int s);
int ClaveNueva(int s);
uint64_t FirmaNueva(int s);
uint64_t AsignaturasNuevas(int s);
}  // namespace detalle

// Whether the search under way locked session s: a ring it placed while it
// looks further is treated like a fixed one. A lock belongs to the search
// that set it: the sessions a search locked are unlocked when it ends (or
// when the next one starts), so every search starts with none without a
// sweep over the sessions, and outside a search no session is locked. Set
// and cleared by BloquearAnillo, DesbloquearAnillo and QuitarAnillo
// (ring_search.cpp). s is a session of the table (0 <= s < MaxSesiones): a
// byte per session, so that the member test, which asks at every occupant
// it meets, reads one byte as it reads a flag.
inline bool BloqueadaEnBusqueda(int s) { return (detalle::Bloqueos[s] & detalle::Bloqueada) != 0; }
// Locks or unlocks session s for the search under way (nothing outside one,
// where no session is locked).
inline void FijarBloqueo(int s, bool bloqueada) {
  using namespace detalle;
  if (static_cast<unsigned>(s) >= static_cast<unsigned>(model::MaxSesiones)) return;
  if (!bloqueada) {
    Bloqueos[s] &= Listada;
    return;
  }
  if (SelloBusqueda == 0) return;
  if (!(Bloqueos[s] & Listada)) Bloqueadas[NumBloqueadas++] = s;
  Bloqueos[s] = Bloqueada | Listada;
}

// BuscarPrimerMiembro(s), remembered for the search.
inline int AnclaEnBusqueda(int s) {
  using namespace detalle;
  if (SelloBusqueda != 0 && static_cast<unsigned>(s) < static_cast<unsigned>(model::MaxSesiones) &&
      Recordados[s].selloAncla == SelloBusqueda)
    return Recordados[s].ancla;
  return AnclaNueva(s);
}

// A name of the ring of s shared by all its members: its smallest member,
// when walking from s comes back to s. -1 when s is outside the table or its
// chain does not come back (such a ring is compared by walking it).
inline int ClaveAnillo(int s) {
  using namespace detalle;
  if (SelloBusqueda != 0 && static_cast<unsigned>(s) < static_cast<unsigned>(model::MaxSesiones) &&
      Recordados[s].selloClave == SelloBusqueda)
    return Recordados[s].clave;
  return ClaveNueva(s);
}

// The lines and lengths of the members met walking the ring from s, as a
// 64-bit set (a bit per line and length, shared by chance): a ring whose set
// has a bit that another ring's lacks has a member none of the other's
// matches. Remembered for the search; computed afresh outside one.
inline uint64_t FirmaAnillo(int s) {
  using namespace detalle;
  if (SelloBusqueda != 0 && static_cast<unsigned>(s) < static_cast<unsigned>(model::MaxSesiones) &&
      Recordados[s].selloFirma == SelloBusqueda)
    return Recordados[s].firma;
  return FirmaNueva(s);
}

// The same kind of set for the members' subjects and groups.
inline uint64_t BitAsignatura(int nombreAsig, int grupo) {
  const uint32_t h = static_cast<uint32_t>(nombreAsig) * 2654435761u + static_cast<uint32_t>(grupo) * 40503u;
  return uint64_t{1} << (h >> 26);
}
inline uint64_t AsignaturasAnillo(int s) {
  using namespace detalle;
  if (SelloBusqueda != 0 && static_cast<unsigned>(s) < static_cast<unsigned>(model::MaxSesiones) &&
      Recordados[s].selloAsignaturas == SelloBusqueda)
    return Recordados[s].asignaturas;
  return AsignaturasNuevas(s);
}

}  // namespace generation
