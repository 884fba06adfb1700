/*
 * Turns the teacher, group and room abbreviations of a TReasignacion into reassignment fields on
 * the members of a session's ring. AplicarReasignaciones resolves each abbreviation with
 * BuscarEntidad. Through Confirmar it asks about every other ring member already using that
 * entity. It then writes the field with AplicarBloque or, for rooms, with a wider ring walk.
 * ReasignarAnillo wraps this for placed rings: it records the old fields, saves and removes the
 * ring, applies the changes, and re-places the ring through the caller's paste service, restoring
 * everything when that is refused.
 */
#include "views/core/reassignment.h"

#include <cstring>

#include "generation/engine/advanced_search.h"
#include "generation/engine/combinations.h"
#include "model/lookups.h"
#include "model/manual_edit.h"
#include "model/rings.h"
#include "model/ring_walk.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "services/translation.h"

namespace views {

using namespace model;

namespace {

std::string Abrev(const TRecurso* tabla, int capacidad, int i) {
  // The index is checked against the table's capacity as well as IndiceValido, so a stray or
  // SinValor index prints as "----" instead of reading outside the table.
  return IndiceValido(i) && i >= 0 && i < capacidad ? AbrevEntidad(tabla, capacidad, i) : std::string("----");
}

std::string Asig(const TSesion& m) {
  if (!IndiceValido(m.NombreAsig) || m.NombreAsig < 0 || m.NombreAsig >= NumNombresAsig) return "----";
  // ABREV need not end in a NUL: strnlen stops at LongAbrev characters.
  return std::string(NombresAsig[m.NombreAsig].ABREV, strnlen(NombresAsig[m.NombreAsig].ABREV, LongAbrev));
}

// The group a conflict names: reassigned, else own, else "----".
std::string GrupoTexto(const TSesion& m) {
  return Abrev(Grupos, MaxGrupos, IndiceValido(m.GrupoReasignado) ? m.GrupoReasignado : m.Grupo);
}

// The teacher a conflict names: reassigned, else the chosen one of an
// indeterminate teacher, else "----" for none, else the own one.
std::string ProfTexto(const TSesion& m) {
  if (IndiceValido(m.ProfesorReasignado)) return Abrev(Profesores, MaxProfesores, m.ProfesorReasignado);
  if (m.Profesor == Variable && IndiceValido(m.ProfesorElegido)) return Abrev(Profesores, MaxProfesores, m.ProfesorElegido);
  return Abrev(Profesores, MaxProfesores, m.Profesor);
}

// Effective teacher for the room step; SinValor when none.
int ProfEfectivo(const TSesion& m) {
  if (IndiceValido(m.ProfesorReasignado)) return m.ProfesorReasignado;
  // Unlike ProfTexto, the own teacher wins over the chosen one whenever it is a valid index, with
  // no test for Variable.
  if (IndiceValido(m.Profesor)) return m.Profesor;
  if (IndiceValido(m.ProfesorElegido)) return m.ProfesorElegido;
  return SinValor;
}

std::string Mensaje(const char* clave, const char* defecto, const std::vector<shell::ArgumentoTexto>& args) {
  // The untranslated text serves both as the translation fallback and as the format fallback.
  return shell::FormatearTexto(shell::TraducirTexto(clave, defecto), defecto, args);
}

// Asks about each conflicting ring member; false at the first No.
template <class EsConflicto, class Texto>
bool Confirmar(int s, const TPreguntaConflicto& preguntar, EsConflicto conflicto, Texto texto) {
  bool seguir = true;
  RecorrerAnillo(s, [&](int m) {
    // s itself never counts as a conflict; each answer becomes the walk callback's result and is
    // what Confirmar returns.
    if (m == s || !conflicto(Sesiones[m])) return true;
    const std::string t = texto(Sesiones[m]);
    seguir = preguntar ? preguntar(t) : shell::PreguntarSiNo(t);
    return seguir;
  });
  return seguir;
}

// The members a teacher or group reassignment reaches: s's multi-hour block
// (s alone outside one).
template <class Poner>
void AplicarBloque(int s, Poner poner) {
  const TSesion& x = Sesiones[s];
  RecorrerAnillo(s, [&](int m) {
    TSesion& y = Sesiones[m];
    // Members without a line are left out.
    if (y.Linea == SinValor) return true;
    // Without a multi-hour id only s itself is written.
    if (m == s || (x.IdMultihora != SinValor && y.IdMultihora == x.IdMultihora)) poner(y);
    return true;
  });
}

}  // namespace

int BuscarEntidad(TRecurso* tabla, int* cuenta, const std::string& abrev) {
  if (abrev.empty() || !tabla) return SinValor;
  // NumTablaBusqueda tells BuscarPorAbrev how many records to search. It points at cuenta for this
  // one call and is put back afterwards, so other searches keep their own count.
  int* previo = NumTablaBusqueda;
  NumTablaBusqueda = cuenta;
  const int r = BuscarPorAbrev(tabla, abrev.c_str(), -1);
  NumTablaBusqueda = previo;
  return r;
}

bool AplicarReasignaciones(int s, const TReasignacion& r, const TPreguntaConflicto& preguntar) {
  TSesion* x = AccederSesion(s);
  // An unknown session asks nothing and counts as not stopped.
  if (!x) return true;

  // Teacher.
  x->ProfesorReasignado = SinValor;
  // A combo equal to its label leaves t at SinValor, so no question is asked and AplicarBloque
  // writes SinValor over the block, clearing it; e.g. prof "ABC" with labProf "ABC".
  int t = r.prof != r.labProf ? BuscarEntidad(Profesores, &NumProfesores, r.prof) : SinValor;
  if (t != SinValor &&
      !Confirmar(
          s, preguntar,
          [&](const TSesion& m) {
            // A conflict is a member on a valid line whose own or chosen teacher is t and that is
            // not already reassigned to t.
            return LineaDeSesionValida(m.Linea) && m.ProfesorReasignado != t &&
                   (m.Profesor == t || m.ProfesorElegido == t);
          },
          [&](const TSesion& m) {
            return Mensaje("SProfReasig",
                           "El profesor reasignado tiene %s del grupo %s en esa misma sesión.\n ¿Efectuar el cambio?.",
                           {Asig(m), GrupoTexto(m)});
          }))
    return false;
  AplicarBloque(s, [&](TSesion& m) { m.ProfesorReasignado = t; });
  // This is set once the teacher step has written, even when a later step stops.
  SolucionModificada = 1;

  // Group.
  x->GrupoReasignado = SinValor;
  int g = r.grupo != r.labGrup ? BuscarEntidad(Grupos, &NumGrupos, r.grupo) : SinValor;
  if (g != SinValor &&
      !Confirmar(
          s, preguntar, [&](const TSesion& m) { return m.GrupoReasignado != g && m.Grupo == g; },
          [&](const TSesion& m) {
            return Mensaje("SGrupReasig",
                           "El grupo reasignado tiene %s del profesor %s en esa misma sesión.\n ¿Efectuar el cambio?.",
                           {Asig(m), ProfTexto(m)});
          }))
    return false;
  AplicarBloque(s, [&](TSesion& m) { m.GrupoReasignado = g; });

  // Room.
  if (r.saltarAulaVacia && r.aula.empty()) return true;
  x->AulaReasignada = SinValor;
  int a = r.aula != r.labAula ? BuscarEntidad(Aulas, &NumAulas, r.aula) : SinValor;
  const int columna = x->ColumnaConexion;
  if (a != SinValor &&
      !Confirmar(
          s, preguntar,
          [&](const TSesion& m) {
            // With this flag, members in other connection columns never count as room conflicts.
            if (r.conflictoAulaMismaColumna && m.ColumnaConexion != columna) return false;
            return m.AulaReasignada != a && (m.Aula == a || m.AulaElegida == a);
          },
          [&](const TSesion& m) {
            return Mensaje("SAulaReasig",
                           "El aula reasignada tiene %s del profesor %s grupo %s en esa misma sesión.\n ¿Efectuar el "
                           "cambio?.",
                           {Asig(m), ProfTexto(m), GrupoTexto(m)});
          }))
    return false;
  const int prof = ProfEfectivo(*x);
  RecorrerAnillo(s, [&](int m) {
    TSesion& y = Sesiones[m];
    if (y.Linea == SinValor) return true;
    // Members of a flexible connection in another column are left alone.
    if (y.NConFlex != SinValor && y.ColumnaConexion != columna) return true;
    // Beyond s and its block, the room also goes to every member with the same effective teacher;
    // when prof is SinValor, only s and its block get it.
    if (m == s || (prof != SinValor && ProfEfectivo(y) == prof) ||
        (x->IdMultihora != SinValor && y.IdMultihora == x->IdMultihora))
      y.AulaReasignada = a;
    return true;
  });
  return true;
}

int ReasignarAnillo(int s, const TReasignacion& r, const TPegarAnillo& pegar, const TPreguntaConflicto& preguntar) {
  if (!AccederSesion(s)) return 0;
  const int celda = CeldaDeAnillo(s);
  // An unplaced ring is not judged: the reassignments are written as asked and 0 is returned,
  // whatever the questions answered.
  if (celda < 0) {
    AplicarReasignaciones(s, r, preguntar);
    return 0;
  }
  struct TViejas {
    int m, prof, grupo, aula;
  };
  std::vector<TViejas> viejas;
  // The old fields of every member are kept before anything is removed, so a refusal can write
  // them back.
  RecorrerAnillo(s, [&](int m) {
    const TSesion& y = Sesiones[m];
    viejas.push_back({m, y.ProfesorReasignado, y.GrupoReasignado, y.AulaReasignada});
    return true;
  });
  const TAnilloGuardado guardado = GuardarAnillo(s);
  // The ring leaves the timetable before the new fields are written, so pegar judges it against
  // the others with its new teacher, group and room.
  QuitarSesion(s);
  AplicarReasignaciones(s, r, preguntar);
  bool cambio = false;
  for (const TViejas& v : viejas) {
    const TSesion& y = Sesiones[v.m];
    cambio = cambio || y.ProfesorReasignado != v.prof || y.GrupoReasignado != v.grupo || y.AulaReasignada != v.aula;
  }
  int respuesta = 2;
  if (cambio) {
    generation::ValorarEstadoActual();
    generation::VaciarCombinaciones(1);
    // pegar places SesionCopiada, so it is pointed at s.
    SesionCopiada = s;
    TextoCopiado.Celda = -1;
    const int porDia = 2 * NumHoras;
    // celda is day x porDia + half hour: with NumHoras 8, porDia is 16, and celda 37 gives day 2,
    // half hour 5.
    respuesta = pegar ? pegar(celda / porDia, celda % porDia) : 2;
    // A ring that pegar left out of the timetable is handled as refused.
    if (CeldaDeAnillo(s) < 0) respuesta = 2;
  }
  if (respuesta == 2) {
    for (const TViejas& v : viejas) {
      TSesion& y = Sesiones[v.m];
      y.ProfesorReasignado = v.prof, y.GrupoReasignado = v.grupo, y.AulaReasignada = v.aula;
    }
    ReponerAnillo(guardado);
    RecontarUsosAsigProf();
    // When nothing changed, the result is 0: the ring is back unchanged and nothing was asked.
    return cambio ? 2 : 0;
  }
  // The ring stays on the cell pegar gave it, and ReponerEstados restores from guardado what it
  // keeps of the ring's states.
  ReponerEstados(guardado);
  RecontarUsosAsigProf();
  return respuesta;
}

}  // namespace views
