#pragma once
// The soft conditions that the search demands at graded levels of a member
// m (a session index) whose ring has its anchor at cell a. Each returns 1
// when the member passes, 0 when it fails (the preference test also 2 for a
// member on an obligatory cell); level 0 passes unless said.

#include <cstdint>

#include "generation/engine/search_rings.h"
#include "model/records.h"

namespace generation {

// Preferences and prohibitions of the line, group, teacher and room.
int ComprobarPreferencias(int m, int a, int nivel);
// No gaps in the teacher's day: nivel 0, 1, 2, or 100 (no gap at all).
int ComprobarContiguidad(int m, int a, int nivel);
// The teacher's minimum and maximum sessions a day. profesor -1 takes the
// member's teacher; m may be -1 and a -1 to test the whole timetable.
int ComprobarMinimoSesiones(int profesor, int m, int a, int nivel);
// Heavy subjects spread over the week and placed by PondAltaModo.
int ComprobarPonderacion(int m, int a, int nivel);

namespace detalle {
// What the preference test needs to know of a record, whose grid and codes
// no search changes: whether its codes hold any code, and whether any cell
// of its grid is 'o' or above (required, undesired or prohibited). A record
// with neither passes every cell at every level and is not scanned. For a
// line, also whether it has an alternation code. Remembered per search and
// per record (the search's mark beside it); outside a search every record
// is taken as marked, so its grid is scanned as before.
enum : uint8_t { ConCodigos = 1, ConMarcas = 2, ConAlternancia = 4 };
struct TRegistroRecordado {
  unsigned sello;
  uint8_t clase;
};
extern TRegistroRecordado LineasRecordadas[model::MaxLineasAsig];
bool LineaConAlternanciaNueva(int l);
}  // namespace detalle

// Whether line l has an alternation code (remembered within a search). The
// search asks it of every member at every candidate: a line remembered
// already is answered here.
inline bool LineaConAlternancia(int l) {
  using namespace detalle;
  if (SelloBusqueda != 0 && static_cast<unsigned>(l) < static_cast<unsigned>(model::MaxLineasAsig) &&
      LineasRecordadas[l].sello == SelloBusqueda)
    return (LineasRecordadas[l].clase & ConAlternancia) != 0;
  return LineaConAlternanciaNueva(l);
}

// The class half hours of teacher t the contiguity test plans with.
int HorasClaseProfesor(int t);

}  // namespace generation
