#include "generation/engine/search_rings.h"

#include <cstring>

#include "model/ring_walk.h"
#include "model/tables.h"

namespace generation {

using namespace model;

namespace detalle {
// Zero-initialised: mark 0 never belongs to a search.
TAnilloRecordado Recordados[MaxSesiones];
unsigned SelloBusqueda = 0;
uint8_t Bloqueos[MaxSesiones];
int Bloqueadas[MaxSesiones];
int NumBloqueadas = 0;
}  // namespace detalle

using detalle::Bloqueos;
using detalle::Recordados;
using detalle::SelloBusqueda;

namespace {

unsigned UltimoSello = 0;

void QuitarBloqueos() {
  using detalle::Bloqueadas;
  using detalle::NumBloqueadas;
  for (int i = 0; i < NumBloqueadas; ++i) Bloqueos[Bloqueadas[i]] = 0;
  NumBloqueadas = 0;
}

// The smallest member of the ring of s when its chain comes back to s, else -1.
int ClaveCalculada(int s) {
  if (!AccederSesion(s)) return -1;
  int menor = s, m = s;
  for (int pasos = 0; pasos <= MaxSesiones; ++pasos) {
    const int siguiente = SiguienteEnAnillo(m);
    if (siguiente == s) return menor;
    if (siguiente < 0 || siguiente == m) return -1;
    m = siguiente;
    if (m < menor) menor = m;
  }
  return -1;
}

}  // namespace

void EmpezarBusquedaAnillos() {
  QuitarBloqueos();
  // When the marks wrap round, the old ones are wiped so none is taken for new.
  if (++UltimoSello == 0) {
    std::memset(Recordados, 0, sizeof Recordados);
    UltimoSello = 1;
  }
  SelloBusqueda = UltimoSello;
}

void TerminarBusquedaAnillos() {
  QuitarBloqueos();
  SelloBusqueda = 0;
}

unsigned SelloBusquedaActual() { return SelloBusqueda; }

namespace detalle {

int AnclaNueva(int s) {
  if (SelloBusqueda == 0 || !AccederSesion(s)) return BuscarPrimerMiembro(s);
  TAnilloRecordado& r = Recordados[s];
  r.ancla = BuscarPrimerMiembro(s);
  r.selloAncla = SelloBusqueda;
  return r.ancla;
}

int ClaveNueva(int s) {
  const int clave = ClaveCalculada(s);
  if (SelloBusqueda == 0 || !AccederSesion(s)) return clave;
  Recordados[s].clave = clave;
  Recordados[s].selloClave = SelloBusqueda;
  // Every member of a closed ring has the same name.
  if (clave >= 0)
    RecorrerAnillo(s, [&](int m) {
      Recordados[m].clave = clave;
      Recordados[m].selloClave = SelloBusqueda;
      return true;
    });
  return clave;
}

uint64_t FirmaNueva(int s) {
  uint64_t firma = 0;
  RecorrerAnillo(s, [&](int m) {
    const TSesion& x = Sesiones[m];
    const uint32_t h = static_cast<uint32_t>(x.Linea) * 2654435761u + x.Longitud * 40503u;
    firma |= uint64_t{1} << (h >> 26);
    return true;
  });
  if (SelloBusqueda != 0 && AccederSesion(s)) {
    Recordados[s].firma = firma;
    Recordados[s].selloFirma = SelloBusqueda;
  }
  return firma;
}

uint64_t AsignaturasNuevas(int s) {
  uint64_t bits = 0;
  RecorrerAnillo(s, [&](int m) {
    bits |= BitAsignatura(Sesiones[m].NombreAsig, Sesiones[m].Grupo);
    return true;
  });
  if (SelloBusqueda != 0 && AccederSesion(s)) {
    Recordados[s].asignaturas = bits;
    Recordados[s].selloAsignaturas = SelloBusqueda;
  }
  return bits;
}

}  // namespace detalle

}  // namespace generation
