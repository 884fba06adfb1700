#include "generation/engine/manual_placement.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "generation/engine/member_test.h"
#include "generation/engine/move_analysis.h"
#include "generation/engine/search_cells.h"
#include "generation/engine/teacher_retries.h"
#include "model/clock_occupancy.h"
#include "model/lookups.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/room_candidates.h"
#include "model/session_text.h"
#include "model/text_utils.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"

namespace generation {

using namespace model;
using namespace generation::celdas;

int RecordarAula = -1;
TEnlacesColocacion EnlacesColocacion;

void AnadirLineaCambios(TListaCambios& cambios, const std::string& texto) {
  if (static_cast<int>(cambios.Lineas.size()) >= MaxLineasCambios) return;
  cambios.Lineas.push_back(texto.substr(0, LongLineaCambios));
}

namespace {

inline bool Inamovible(const TSesion& s) { return (s.Estado & (SesFija | SesBloqueada)) != 0; }

inline int Valido(int a, int b) { return IndiceValido(a) ? a : b; }

std::string AbrevAula(int a) { return AbrevEntidad(Aulas, MaxAulas, a); }
std::string Texto(const char* c, size_t n) { return std::string(c, strnlen(c, n)); }

// Whether room r holds nobody over [a, a + size) at the session's time.
bool LibreCapa0(int sesion, int r, int a, int size) {
  const TRecurso* aula = Recurso(Aulas, MaxAulas, r);
  return aula && AulaLibreCapa0(*aula, sesion, a, size);
}

// Room r becomes the chosen room of sesion and of every member of its ring
// taught by teacher t.
void ElegirAulaAnillo(int sesion, int r, int t) {
  Sesiones[sesion].AulaElegida = r;
  RecorrerAnillo(sesion, [&](int q) {
    TSesion& o = Sesiones[q];
    if (LineaDeSesionValida(o.Linea) && ObtenerProfesorSesion(o) == t) o.AulaElegida = r;
    return true;
  });
}

// The rooms the line's room texts name that ListarAulasCandidatas dropped:
// shown after the free ones, marked as busy.
std::vector<int> AulasOcupadasLinea(const TSesion& m, const int* candidatas) {
  std::vector<int> ocupadas;
  const TLineaAsig* linea = AccederLineaAsig(m.Linea);
  if (!linea) return ocupadas;
  for (int r = 0; r < NumAulas && r < MaxAulas; ++r) {
    if (Aulas[r].Id == SinValor) continue;
    bool nombrada = false;
    for (int k = 0; k < MaxAulasLinea && !nombrada; ++k)
      nombrada = linea->AULA[k][0] && CompararComodin(linea->AULA[k], Aulas[r].ABREV, 0);
    bool libre = false;
    for (int i = 0; i < MaxAulasCandidatas && !libre; ++i) libre = candidatas[i] == r;
    if (nombrada && !libre) ocupadas.push_back(r);
  }
  return ocupadas;
}

// The room step at the last cell of a several-room session: 0, or ColNoCabe
// when no room can be used (fin set when the cell loop must end).
int ElegirAulaSesion(int sesion, int a, int size, int t, bool& fin) {
  TSesion& m = Sesiones[sesion];
  if (IndiceValido(m.AulaElegida) && LibreCapa0(sesion, m.AulaElegida, a, size)) return 0;
  const TLineaAsig* linea = AccederLineaAsig(m.Linea);
  const std::string asig = linea ? Texto(linea->ASIG, LongAbrev) : "";
  TPreguntaAula pregunta;
  if (IndiceValido(m.AulaElegida)) {
    pregunta.AulaActual = shell::FormatearTexto(shell::TraducirTexto("SAulaXOcup", "El aula %s está ocupada."),
                                                "El aula %s está ocupada.", {AbrevAula(m.AulaElegida)});
  } else {
    const std::string linea3 = linea ? Texto(linea->GRUP, LongAbrev) : "";
    const std::string prof = linea ? Texto(linea->PROF, LongAbrev) : "";
    pregunta.AulaActual =
        shell::FormatearTexto(shell::TraducirTexto("SAsigXSinAula", "La asignatura %s %s %s no tiene aula:\n"),
                              "La asignatura %s %s %s no tiene aula:\n", {asig, linea3, prof});
  }
  int lista[MaxAulasCandidatas];
  ListarAulasCandidatas(sesion, a, size, lista);
  std::vector<int> candidatas;
  for (int i = 0; i < MaxAulasCandidatas; ++i)
    if (lista[i] >= 0) candidatas.push_back(lista[i]);
  const std::vector<int> ocupadas = AulasOcupadasLinea(m, lista);
  std::string disponibles = shell::FormatearTexto(
      shell::TraducirTexto("SPuedeIntentar", "Puede intentar poner %s en una de las siguientes:\n"),
      "Puede intentar poner %s en una de las siguientes:\n", {asig});
  for (int r : candidatas) {
    disponibles += AbrevAula(r) + ", ";
    pregunta.Aulas.push_back(AbrevAula(r));
    pregunta.Ocupadas.push_back(0);
  }
  for (int r : ocupadas) {
    pregunta.Aulas.push_back(AbrevAula(r));
    pregunta.Ocupadas.push_back(1);
  }
  if (candidatas.empty()) {
    pregunta.SinCandidatas = true;
    disponibles = shell::FormatearTexto(
        shell::TraducirTexto("SAEsaHora", "A esa hora, no hay aula disponible para la asignatura %s"),
        "A esa hora, no hay aula disponible para la asignatura %s", {asig});
  }
  pregunta.AulasDisponibles = disponibles;
  if (RecordarAula != 1) {
    pregunta.Cualquiera = RecordarAula != 0;
    const int respuesta = EnlacesColocacion.PreguntarAula ? EnlacesColocacion.PreguntarAula(pregunta)
                          : candidatas.empty()               ? 0
                                                             : (pregunta.Cualquiera = true, 1);
    if (!respuesta) return ColNoCabe;
    RecordarAula = pregunta.Cualquiera ? 1 : 0;
  }
  if (RecordarAula == 0) {
    NumTablaBusqueda = &NumAulas;
    const int r = pregunta.Aula.empty() ? SinValor : BuscarPorAbrev(Aulas, pregunta.Aula.c_str(), -1);
    // An unknown room (or a pattern) would leave the session without one.
    if (!IndiceValido(r) || r >= NumAulas) return ColNoCabe;
    ElegirAulaAnillo(sesion, r, t);
    return LibreCapa0(sesion, r, a, size) ? 0 : ColNoCabe;
  }
  if (candidatas.empty()) {
    fin = true;
    return ColNoCabe;
  }
  ElegirAulaAnillo(sesion, candidatas.front(), t);
  return 0;
}

// Whether a member of the ring of s of s's line still has an indeterminate
// teacher without one (no teacher was left for it). Every member counts, not
// only s: the panel's reassignment may have given s a teacher and not the
// other hours of its session, and the rebuild would take the ring off.
bool FaltaProfesorLinea(int s) {
  bool falta = false;
  RecorrerAnillo(s, [&](int q) {
    falta = Sesiones[q].Linea == Sesiones[s].Linea && FaltaProfesor(Sesiones[q]);
    return !falta;
  });
  return falta;
}

}  // namespace

int AnalizarColocacion(int sesion, int celda, int* lista) {
  TSesion* pm = AccederSesion(sesion);
  const int dosH = DosH();
  if (!pm || dosH <= 0 || celda < 0) return ColNoCabe * 256;
  TSesion& m = *pm;
  const int u = Unidad();
  const int D = celda / dosH;
  const int a = celda + m.DesplBloque * u;
  const int size = m.Longitud > u ? m.Longitud : (m.NumPartes - m.Ordinal) * u;
  const int fa = a % dosH;
  int flags = 0;
  const TLineaAsig* linea = AccederLineaAsig(m.Linea);

  // Indeterminate teachers of the ring get one first, so that every unit's
  // teacher test (and the clashes it lists) sees the teacher the ring will
  // be placed with.
  RecorrerAnillo(sesion, [&](int q) {
    const TSesion& o = Sesiones[q];
    if (LineaDeSesionValida(o.Linea) && o.Profesor == Variable && !IndiceValido(o.ProfesorElegido) &&
        !IndiceValido(o.ProfesorReasignado))
      AsignarProfesoresIndeterminados(q, 0);
    return true;
  });

  int G = Valido(m.GrupoReasignado, Valido(m.Grupo, SinValor));
  int T = Valido(m.ProfesorReasignado, Valido(m.Profesor, Valido(m.ProfesorElegido, SinValor)));
  const int R = Valido(m.AulaReasignada, Valido(m.Aula, Valido(m.AulaElegida, SinValor)));

  // 1. The same subject for the same group already on that day.
  if (m.Tipo != 'G') {
    const TRecurso* tabla = Recurso(Grupos, MaxGrupos, G);
    if (!tabla) tabla = Recurso(Profesores, MaxProfesores, m.Profesor);
    if (!tabla) tabla = Recurso(Aulas, MaxAulas, m.Aula);
    for (int c = D * dosH; tabla && c < (D + 1) * dosH && !(flags & ColYaEnDia); c += u)
      for (int capa = 0; capa < 2 && !(flags & ColYaEnDia); ++capa) {
        const int v = tabla->Ocupacion[capa * CeldasPorCapa + c];
        if (!AccederSesion(v)) continue;
        RecorrerAnillo(v, [&](int q) {
          const TSesion& o = Sesiones[q];
          if (o.NombreAsig == m.NombreAsig && o.Grupo == m.Grupo && !(o.Tipo == 'B' && m.Tipo == 'B'))
            flags |= ColYaEnDia;
          return !(flags & ColYaEnDia);
        });
      }
  }

  // 2. Beyond the day.
  if (fa + size > dosH || a / dosH > D) flags |= ColNoCabe;

  // 3. Over a cut although some stretch could hold it.
  int cortes[NumCortes];
  int numCortes = 0;
  for (int i = 0; i < NumCortes && Cortes[i] != 0; ++i) cortes[numCortes++] = 2 * Cortes[i];
  if (numCortes) {
    bool cabe = false;
    for (int i = 0, inicio = 0; i <= numCortes; ++i) {
      const int fin = i < numCortes ? cortes[i] : dosH;
      if (fin - inicio >= size) cabe = true;
      inicio = fin;
    }
    for (int i = 0; i < numCortes && cabe; ++i)
      if (fa < cortes[i] && cortes[i] < fa + size) flags |= ColSobreCorte;
  }

  // 4. The teacher changes building inside the stretch.
  if (linea && linea->EDIFICIO != 0 && IndiceValido(m.Profesor))
    if (const TRecurso* p = Recurso(Profesores, MaxProfesores, m.Profesor)) {
      int desde = 0, hasta = dosH;
      for (int i = 0; i < numCortes; ++i) {
        if (cortes[i] <= fa) desde = cortes[i];
        else if (cortes[i] < hasta) hasta = cortes[i];
      }
      const int base = (a / dosH) * dosH;
      for (int c = desde; c < hasta && base + c < CeldasPorCapa; c += u) {
        const int v = p->Ocupacion[base + c];
        if (!AccederSesion(v)) continue;
        RecorrerAnillo(v, [&](int q) {
          const TSesion& o = Sesiones[q];
          if (o.Profesor == m.Profesor && o.Edificio != 0 && o.Edificio != linea->EDIFICIO) flags |= ColEdificioProf;
          return true;
        });
      }
    }

  // 5. Building of the neighbours in the teacher's and the group's day.
  if (!(flags & (ColEdificioProf | ColEdificioGrupo)) && m.Edificio != 0) {
    const int t5 = Valido(m.ProfesorReasignado, Valido(m.ProfesorElegido, Valido(m.Profesor, SinValor)));
    auto vecinos = [&](const TRecurso* r, int flag) {
      if (!r) return;
      auto otro = [&](int c) {
        const TSesion* o = AccederSesion(r->Ocupacion[c]);
        if (o && o->Edificio != 0 && o->Edificio != m.Edificio) flags |= flag;
      };
      if (fa > 0 && a - 1 >= 0) otro(a - 1);
      const int despues = a + m.NumPartes * u;
      if (despues < CeldasPorCapa && despues / dosH == a / dosH) otro(despues);
    };
    vecinos(Recurso(Profesores, MaxProfesores, t5), ColEdificioProf);
    vecinos(Recurso(Grupos, MaxGrupos, G), ColEdificioGrupo);
  }

  // 6. Every unit of the session: group, teacher, room, room choice.
  int celdasProfDesplazadas = 0;
  std::vector<int> profDesplazados;
  for (int p = a; p < a + size && p < CeldasPorCapa && p / dosH == D; p += u) {
    const bool ultima = p + u >= a + size;
    // The rings that hold the group or the teacher at the unit's time, in
    // either frame, as the judge of the occupancy sees them.
    int ocupantes[2 + FranjasPorMarco];
    if (const TRecurso* g = Recurso(Grupos, MaxGrupos, G)) {
      const int n = OcupantesPersona(*g, m.Marco, p, nullptr, ocupantes, 2 + FranjasPorMarco);
      for (int i = 0; i < n; ++i) {
        if (Inamovible(Sesiones[ocupantes[i]])) return (flags + ColFija) * 256;
        AnadirAnilloDesplazado(lista, ocupantes[i]);
      }
    }
    if (const TRecurso* t = Recurso(Profesores, MaxProfesores, T)) {
      const int n = OcupantesPersona(*t, m.Marco, p, nullptr, ocupantes, 2 + FranjasPorMarco);
      for (int i = 0; i < n; ++i) {
        const int v = ocupantes[i];
        if (Inamovible(Sesiones[v])) return (flags + ColFija) * 256;
        if (!AnadirAnilloDesplazado(lista, v) && ContarDesplazados(lista) >= LongListaDesplazados) break;
        // The teacher's class cells that leave with the ring, for the daily
        // maximum below: each ring once, over the whole day. (The anchor
        // names no ring: members that share the smallest offset, the rows
        // of a connection's column, each give the first of them met.)
        const AnilloConocido anillo(v);
        if (std::any_of(profDesplazados.begin(), profDesplazados.end(), [&](int x) { return anillo.Contiene(x); }))
          continue;
        profDesplazados.push_back(v);
        RecorrerAnillo(v, [&](int q) {
          const TSesion& o = Sesiones[q];
          if (LineaDeSesionValida(o.Linea) && o.Celda >= 0 && o.Tipo != 'G' && DiaDeCelda(o.Celda) == D &&
              ProfesorDeMiembro(o) == t)
            celdasProfDesplazadas += o.Longitud;
          return true;
        });
      }
    }
    if (ultima && FaltaProfesorLinea(sesion)) return (flags + ColSinProfesor) * 256;
    if (const TRecurso* r = Recurso(Aulas, MaxAulas, R)) {
      if (DosMarcos && CapacidadAula(r->Cuadro, a, size) == 0) {
        // A room closed at these cells takes nobody, whichever frame (as the
        // generation's member test judges it).
        flags |= ColNoCabe;
      } else {
        // The judge's stretches of the unit, each under the room's capacity
        // at the unit's own time: where one passes it, the rings that must
        // leave for a place are listed (those already listed counted first);
        // a fixed ring that would have to leave makes the cell impossible.
        // With one frame a room closed at the unit keeps the ring without it.
        int salen[4 * NumCapasAula];
        int n = 0;
        auto listado = [&](int v) {
          const AnilloConocido anillo(v);
          for (int i = 0; i < LongListaDesplazados && lista[i] != -1; ++i)
            if (anillo.Contiene(lista[i])) return true;
          return false;
        };
        if (!DejarSitioAula(*r, m.Marco, p, nullptr, listado, [](int v) { return !Inamovible(Sesiones[v]); }, salen,
                            n, 4 * NumCapasAula))
          return (flags + ColFija) * 256;
        for (int i = 0; i < n; ++i) AnadirAnilloDesplazado(lista, salen[i]);
      }
    }
    if (ultima && m.Aula == Variable && !IndiceValido(m.AulaReasignada)) {
      bool fin = false;
      flags |= ElegirAulaSesion(sesion, a, size, T, fin);
      if (fin) break;
    }
  }

  // 7. The teacher's maximum class hours of the day.
  if (IndiceValido(m.Profesor) && m.Tipo != 'G')
    if (const TRecurso* t = Recurso(Profesores, MaxProfesores, Valido(m.ProfesorReasignado, m.Profesor))) {
      int cuenta = 0;
      for (int capa = 0; capa < 2; ++capa)
        for (int c = D * dosH; c < (D + 1) * dosH; ++c) {
          const TSesion* o = AccederSesion(t->Ocupacion[capa * CeldasPorCapa + c]);
          if (o && o->Tipo != 'G') ++cuenta;
        }
      if (2 * t->MAXHDIA < cuenta + size - celdasProfDesplazadas) flags |= ColMaxHorasDia;
    }

  return flags * 256 + ContarDesplazados(lista);
}

int PegarSesion(int dia, int franja) {
  const int c = dia * NumHoras * 2 + franja;
  int s = SesionCopiada;
  if (s < 0 && TextoCopiado.Celda < 0) return 1;
  if (s >= 0) {
    const TSesion* x = AccederSesion(s);
    if (!x || !LineaDeSesionValida(x->Linea)) return 1;
    if (x->Celda != NoColocada) {
      // Another unplaced session of the same connection, else of the same line.
      const int ncon = LineasAsig[x->Linea].NCON;
      int otra = -1;
      for (int i = 0; i <= UltimaSesion && i < MaxSesiones && otra < 0; ++i) {
        const TSesion& y = Sesiones[i];
        if (!LineaDeSesionValida(y.Linea) || y.Celda != NoColocada) continue;
        if (ncon != SinValor ? LineasAsig[y.Linea].NCON == ncon : y.Linea == x->Linea) otra = i;
      }
      if (otra < 0) {
        shell::MostrarAtencion(shell::TraducirTexto(
            "STodasColoc", "Todas las sesiones idénticas a la editada\n o de la misma conexión están colocadas"));
        return 0;
      }
      s = otra;
    }
    RecorrerAnillo(s, [](int q) {
      Sesiones[q].AulaElegida = SinValor;
      return true;
    });
    SesionCopiada = s;
  }

  platform::ui().setStatusText(0, shell::TraducirTexto("STrabajando", " - Trabajando . . ."));
  platform::ui().setBusyCursor(true);
  int lista[LongListaPegar];
  for (int& e : lista) e = -1;
  TListaCambios cambios;
  for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) Sesiones[i].Estado &= ~SesBloqueada;
  int imposible = 0, desplazar = 0;
  AnalizarMovimiento(cambios, c, imposible, desplazar, lista);
  if (imposible)
    AnadirLineaCambios(cambios, shell::TraducirTexto("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));
  int respuesta = 0;
  if (imposible || desplazar)
    respuesta = EnlacesColocacion.MostrarCambiosMovimiento ? EnlacesColocacion.MostrarCambiosMovimiento(cambios) : 2;
  platform::ui().setStatusText(0, "");
  platform::ui().setBusyCursor(false);
  if (imposible || respuesta == 2) {
    // The analysis may have chosen teachers on trust: the counters count
    // placed sessions only.
    RecontarUsosAsigProf();
    return 2;
  }

  std::vector<TAnilloGuardado> quitados;
  for (int i = 0; i < LongListaDesplazados; ++i)
    if (lista[i] >= 0 && CeldaDeAnillo(lista[i]) >= 0) {
      quitados.push_back(GuardarAnillo(lista[i]));
      QuitarSesion(lista[i]);
    }
  if (s >= 0) {
    const TAnilloGuardado propio = GuardarAnillo(s);
    const bool libre = AnilloCabe(s, c);
    if (libre) ColocarSesion(s, c);
    if (!libre || !AnilloEntero(s)) {
      // The cells are not all the ring's to take after all (a clash the
      // analysis does not see, or a room without a layer): nothing is kept,
      // and the rings taken out for it go back. The ring keeps its fixed and
      // marked flags for whoever puts it back.
      QuitarSesion(s);
      ReponerEstados(propio);
      for (const TAnilloGuardado& g : quitados) ReponerAnillo(g);
      RecontarUsosAsigProf();
      shell::MostrarAtencion(shell::TraducirTexto("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));
      return 2;
    }
    RecontarUsosAsigProf();
    SolucionModificada = 1;
    return respuesta;
  }
  RecontarUsosAsigProf();

  // A copy of the free text for the entity the current view shows.
  const int t = ReservarTextoLibre();
  if (t < 0) return respuesta;
  TTextoLibre& texto = TextosLibres[t];
  texto = TextoCopiado;
  texto.Celda = static_cast<int16_t>(c);
  texto.Profesor = texto.Grupo = texto.Aula = SinValor;
  const TRecurso* tabla = nullptr;
  int entidad = -1;
  if (EnlacesColocacion.EntidadVista) EnlacesColocacion.EntidadVista(tabla, entidad);
  if (tabla == Profesores) texto.Profesor = entidad;
  if (tabla == Grupos) texto.Grupo = entidad;
  if (tabla == Aulas) texto.Aula = entidad;
  bool vacio = true;
  for (int l = 0; l < LineasTextoLibre; ++l)
    if (texto.TEXTO[l][0]) vacio = false;
  if (vacio || (texto.Profesor == SinValor && texto.Grupo == SinValor && texto.Aula == SinValor)) {
    std::memset(&texto, 0, sizeof texto);
    texto.Celda = -1;
    texto.Profesor = texto.Grupo = texto.Aula = SinValor;
  } else {
    SolucionModificada = 1;
  }
  return respuesta;
}

}  // namespace generation
