#pragma once
// Small allocation-free helpers shared by the search's tests: the time unit
// and day size, the span of a member at an anchor cell, the resources a
// member occupies and the character of one cell of a grid with its codes
// written over it.

#include <cstdint>
#include <cstring>

#include "model/availability.h"
#include "model/tables.h"
#include "model/time_grid.h"

namespace generation::celdas {

inline int Unidad() { return 2 - model::MediasHoras; }
inline int DosH() { return 2 * model::NumHoras; }
inline int CeldasSemana() {
  int n = model::NumDias * DosH();
  return n < 0 ? 0 : (n > model::CeldasPorCapa ? model::CeldasPorCapa : n);
}

// The length in cells that a member covers from its own start: its Longitud
// when above one unit, else the units left of its multi-unit session.
inline int LongitudMiembro(const model::TSesion& m) {
  const int u = Unidad();
  return m.Longitud > u ? m.Longitud : (m.NumPartes - m.Ordinal) * u;
}

// A resource record that can be read (in its table, with an occupancy).
inline model::TRecurso* Recurso(model::TRecurso* tabla, int capacidad, int i) {
  if (!tabla || static_cast<unsigned>(i) >= static_cast<unsigned>(capacidad)) return nullptr;
  model::TRecurso* r = tabla + i;
  return r->Ocupacion ? r : nullptr;
}
inline model::TRecurso* GrupoDe(const model::TSesion& m) {
  return Recurso(model::Grupos, model::MaxGrupos, model::ObtenerGrupoSesion(m));
}
inline model::TRecurso* ProfesorDe(const model::TSesion& m) {
  return Recurso(model::Profesores, model::MaxProfesores, model::ObtenerProfesorSesion(m));
}
inline model::TRecurso* AulaDe(const model::TSesion& m) {
  return Recurso(model::Aulas, model::MaxAulas, model::ObtenerAulaSesion(m));
}

// Whether a record's day-and-hour codes hold any code (an empty code is all
// zeros, and the tests over the codes skip it).
inline bool TieneCodigos(const char* codigos) {
  static_assert(model::NumCodigosPref * model::LongCodigoPref == 5 * sizeof(uint64_t));
  uint64_t palabras[5];
  std::memcpy(palabras, codigos, sizeof palabras);
  return (palabras[0] | palabras[1] | palabras[2] | palabras[3] | palabras[4]) != 0;
}

// The kind of the last day-and-hour code covering celda, or 0 when none
// does (the character ExpandirCodigosPref would write there).
inline char CaracterCodigos(const char* codigos, int celda, bool conPositivos) {
  const int dosH = DosH();
  if (dosH <= 0) return 0;
  const int dia = celda / dosH, franja = celda % dosH;
  char resultado = 0;
  for (int i = 0; i < model::NumCodigosPref; ++i) {
    const model::TCodigoPref c = model::CodigoPref(codigos, i);
    if (c.Tipo == 0 || c.Tipo == 'B' || c.Tipo == 'I' || c.Tipo == 'i') continue;
    if (c.Dia != '@') {
      if (c.Dia < 'A' || c.Dia > 'G' || c.Dia - 'A' != dia) continue;
    }
    if (!conPositivos && (c.Tipo == 'a' || c.Tipo == 'd' || c.Tipo == 'o')) continue;
    if (franja >= c.Desde - '0' && franja < c.Hasta - '0') resultado = c.Tipo;
  }
  return resultado;
}

// A resource's grid at celda with its own codes expanded over it (positive
// kinds included).
inline char CaracterRecurso(const model::TRecurso* r, int celda) {
  if (!r || celda < 0 || celda >= model::CeldasPorCapa) return '.';
  char c = CaracterCodigos(r->CodigosPref, celda, true);
  return c ? c : r->Cuadro[celda];
}

// A line's grid at celda with its codes merged in (prohibitions only: a
// worse '.', 'p', 'x', 'z' of the codes wins).
inline char CaracterLinea(const model::TLineaAsig* l, int celda) {
  if (!l || celda < 0 || celda >= model::CeldasPorCapa) return '.';
  char d = l->Cuadro[celda];
  char o = CaracterCodigos(l->CodigosPref, celda, false);
  if ((o == '.' || o == 'p' || o == 'x' || o == 'z') && o > d) d = o;
  return d;
}

inline bool Ocupada(const int* ocupacion, int capa, int celda) {
  return ocupacion[capa * model::CeldasPorCapa + celda] != model::CeldaLibre;
}

}  // namespace generation::celdas
