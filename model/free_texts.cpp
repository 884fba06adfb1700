#include "model/free_texts.h"

#include <cstring>

#include "model/clock_occupancy.h"
#include "model/tables.h"
#include "model/time_grid.h"

namespace model {

namespace {

// Whether entity i of a resource table is held at the time of the unit of
// frame marco at cell celda, as the judge of the occupancy sees it: a ring of
// either frame whose time overlaps it.
bool OcupadaEnCelda(const TRecurso* tabla, int capacidad, int i, bool esAula, int marco, int celda) {
  if (!IndiceValido(i) || i < 0 || i >= capacidad || !tabla[i].Ocupacion) return false;
  const TRecurso& r = tabla[i];
  if (!esAula) {
    int ocupante = -1;
    return OcupantesPersona(r, marco, celda, nullptr, &ocupante, 1) > 0;
  }
  TTramoAula tramos[MaxTramosAula];
  int propia = 0;
  const int n = TramosAula(r, marco, celda, nullptr, tramos, MaxTramosAula, propia);
  for (int k = 0; k < n; ++k)
    if (tramos[k].N > 0) return true;
  return false;
}

}  // namespace

bool TextoLibreSinSitio(const TTextoLibre& t) {
  const int celda = t.Celda;
  // A text stands in its own frame's timetable (the frame byte; with one
  // frame, the only one).
  const int marco = DosMarcos && MarcoTexto(t) == 1 ? 1 : 0;
  return celda < 0 || celda >= NumDias * NumHoras * 2 || celda >= CeldasPorCapa ||
         OcupadaEnCelda(Profesores, MaxProfesores, t.Profesor, false, marco, celda) ||
         OcupadaEnCelda(Grupos, MaxGrupos, t.Grupo, false, marco, celda) ||
         OcupadaEnCelda(Aulas, MaxAulas, t.Aula, true, marco, celda);
}

int TextosLibresEnUso() {
  int n = 0;
  if (TextosLibres)
    for (int t = 0; t < MaxTextosLibres; ++t)
      if (TextoEnUso(TextosLibres[t])) ++n;
  return n;
}

void DepurarTextosLibres() {
  if (!TextosLibres) return;
  for (int i = 0; i < MaxTextosLibres; ++i) {
    TTextoLibre& t = TextosLibres[i];
    if (t.Celda == -1 || !TextoLibreSinSitio(t)) continue;
    std::memset(&t, 0, sizeof t);
    t.Profesor = t.Grupo = t.Aula = SinValor;
    t.Celda = -1;
    SolucionModificada = 1;
  }
}

}  // namespace model
