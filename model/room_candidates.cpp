/*
 * Works out which rooms a session with a variable room can take over a span of cells, and whether
 * a room is full or empty there. AulaLlena asks the judge (AdmiteAula) once per time unit, while
 * AulaLibreCapa0 reads the room's layer slices (TramosAula) at each unit. ListarAulasCandidatas
 * first collects candidate rooms, then blanks out those that the session's ring or AulaLlena rules
 * out.
 */
#include "model/room_candidates.h"

#include "model/clock_occupancy.h"

#include "model/lookups.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "model/time_grid.h"

namespace model {

bool AulaLlena(const TRecurso& aula, int sesion, int celda, int longitud, bool contandoSuAnillo) {
  const TSesion* x = AccederSesion(sesion);
  if (!aula.Ocupacion || !x) return false;
  const AnilloConocido anillo(contandoSuAnillo ? -1 : sesion);
  // The step is one time unit: 1 cell in half-hour mode, 2 cells in hour mode. Cells off the grid
  // are skipped, so a span lying wholly outside counts as not full.
  for (int c = celda; c < celda + longitud; c += 2 - MediasHoras) {
    if (c < 0 || c >= CeldasPorCapa) continue;
    if (AdmiteAula(aula, x->Marco, c, anillo) != AdmisionAula::Cabe) return true;
  }
  return false;
}

bool AulaLibreCapa0(const TRecurso& aula, int sesion, int celda, int longitud) {
  const TSesion* x = AccederSesion(sesion);
  // Unlike AulaLlena, a span that leaves the grid returns false here.
  if (!aula.Ocupacion || !x || celda < 0 || celda + longitud > CeldasPorCapa) return false;
  const AnilloConocido anillo(sesion);
  TTramoAula tramos[MaxTramosAula];
  for (int c = celda; c < celda + longitud; c += 2 - MediasHoras) {
    int propia = 0;
    // The slices are read with the session's own ring excluded, so a slice with N > 0 means
    // another ring is in the room at that unit.
    const int n = TramosAula(aula, x->Marco, c, &anillo, tramos, MaxTramosAula, propia);
    for (int i = 0; i < n; ++i)
      if (tramos[i].N > 0) return false;
  }
  return true;
}

int ListarAulasCandidatas(int sesion, int celda, int longitud, int* lista) {
  // Dropped entries are set to -1 but still counted in n, so callers must skip negative entries up
  // to n.
  for (int i = 0; i < MaxAulasCandidatas; ++i) lista[i] = -1;
  const TSesion* s = AccederSesion(sesion);
  if (!s || s->Aula != Variable) return 0;
  const TLineaAsig* linea = AccederLineaAsig(s->Linea);
  int n = 0;

  // The room already chosen for another placed session of the line.
  for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& o = Sesiones[i];
    if (o.Linea == s->Linea && o.Celda != NoColocada && IndiceValido(o.AulaElegida) && o.AulaElegida < MaxAulas) {
      lista[n++] = o.AulaElegida;
      break;
    }
  }
  // Every room in use that one of the line's room texts names.
  if (linea) {
    // BuscarPorAbrev searches the table whose count NumTablaBusqueda points to, so it is pointed
    // at the rooms' count for the loop and restored afterwards.
    int* previo = NumTablaBusqueda;
    NumTablaBusqueda = &NumAulas;
    for (int a = 0; a < NumAulas && a < MaxAulas && n < MaxAulasCandidatas; ++a) {
      const TRecurso& aula = Aulas[a];
      if (aula.Id == SinValor) continue;
      for (int k = 0; k < MaxAulasLinea && n < MaxAulasCandidatas; ++k) {
        if (linea->AULA[k][0] == 0 || !CompararComodin(linea->AULA[k], aula.ABREV, 0)) continue;
        int r = BuscarPorAbrev(Aulas, aula.ABREV, -1);
        if (IndiceValido(r) && r < MaxAulas) lista[n++] = r;
      }
    }
    NumTablaBusqueda = previo;
  }

  // The session's own teacher (own, else chosen), when in use.
  int profesor = IndiceValido(s->Profesor) ? s->Profesor : s->ProfesorElegido;
  if (!IndiceValido(profesor) || profesor >= MaxProfesores || Profesores[profesor].Id == SinValor) profesor = -1;

  const int primera = lista[0];
  for (int i = 0; i < n; ++i) {
    const int e = lista[i];
    if (e < 0) continue;
    // The line's room can be added twice, once first and once again by a room text, so later
    // copies of the first entry are dropped.
    bool quitar = i > 0 && e == primera;
    if (!quitar) {
      // The walk stops at the first conflict: another member fixed to room e, or a member in the
      // same connection column with a different teacher that chose or was reassigned e.
      RecorrerAnillo(sesion, [&](int m) {
        if (m == sesion) return true;
        const TSesion& o = Sesiones[m];
        if (!LineaDeSesionValida(o.Linea)) return true;
        if (o.Aula == e) {
          quitar = true;
          return false;
        }
        const bool mismoProfesor = profesor >= 0 && (o.Profesor == profesor || o.ProfesorElegido == profesor);
        if (o.ColumnaConexion == s->ColumnaConexion && !mismoProfesor &&
            (o.AulaElegida == e || o.AulaReasignada == e)) {
          quitar = true;
          return false;
        }
        return true;
      });
    }
    if (!quitar)
      quitar = AulaLlena(Aulas[e], sesion, celda, longitud);
    if (quitar) lista[i] = -1;
  }
  return n;
}

}  // namespace model
