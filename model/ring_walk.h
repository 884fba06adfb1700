#pragma once
// Walking the ring of a session: the members chained through Siguiente.
// Allocation-free; a chain that leaves the table or never comes back ends
// the walk instead of reading past the sessions.

#include "model/tables.h"

namespace model {

// The next member of m's ring, -1 when m or its Siguiente lies outside the table.
inline int SiguienteEnAnillo(int m) {
  const TSesion* s = AccederSesion(m);
  if (!s) return -1;
  return AccederSesion(s->Siguiente) ? s->Siguiente : -1;
}

inline bool LineaDeSesionValida(int linea) {
  return static_cast<unsigned>(linea) < static_cast<unsigned>(MaxLineasAsig);
}

// Calls visitar(m) for every member of the ring of s, s first, in chain
// order; stops early when visitar returns false. Nothing for an s outside
// the table.
template <class Visitar>
inline void RecorrerAnillo(int s, Visitar&& visitar) {
  if (!AccederSesion(s)) return;
  int m = s;
  for (int pasos = 0; pasos <= MaxSesiones; ++pasos) {
    if (!visitar(m)) return;
    int siguiente = SiguienteEnAnillo(m);
    // A member pointing to itself other than s is a broken chain: stop there.
    if (siguiente < 0 || siguiente == s || siguiente == m) return;
    m = siguiente;
  }
}

// The members of one ring in a form that answers "is v a member?" quickly:
// the bounds of the members' indices reject most occupancy values without a
// walk.
struct AnilloConocido {
  int origen = -1;
  int menor = -1;
  int mayor = -1;
  int miembros = 0;

  explicit AnilloConocido(int s) : origen(s) {
    if (!AccederSesion(s)) return;
    menor = mayor = s;
    RecorrerAnillo(s, [&](int m) {
      if (m < menor) menor = m;
      if (m > mayor) mayor = m;
      ++miembros;
      return true;
    });
  }
  bool Contiene(int v) const {
    if (v < 0 || v < menor || v > mayor) return false;
    if (v == origen) return true;
    if (miembros <= 1) return false;
    bool hallado = false;
    RecorrerAnillo(origen, [&](int m) {
      hallado = m == v;
      return !hallado;
    });
    return hallado;
  }
};

}  // namespace model
