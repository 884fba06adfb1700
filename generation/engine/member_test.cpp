#include "generation/engine/member_test.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "generation/engine/class_time.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/search_cells.h"
#include "generation/engine/search_rings.h"
#include "model/clock_occupancy.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/room_candidates.h"
#include "services/translation.h"

namespace generation {

using namespace model;
using namespace generation::celdas;

namespace {

// Whether the ring of a session may not leave: fixed, or locked by the search.
inline bool Inamovible(int s) { return (Sesiones[s].Estado & SesFija) != 0 || BloqueadaEnBusqueda(s); }

// The occupancy of an entity given by an index, when the index names one.
inline const int* OcupacionDe(TRecurso* tabla, int capacidad, int i) {
  const TRecurso* r = Recurso(tabla, capacidad, i);
  return r ? r->Ocupacion : nullptr;
}

// The group, teacher and room phases of the same-teaching test: the grid of
// the first candidate whose layer 0 holds a session at celda. Inline: every
// member test asks it three times.
inline const int* FaseRejilla(TRecurso* tabla, int capacidad, int reasignado, int propio, int elegido,
                              bool conElegido, int celda) {
  auto ocupa = [&](int i) -> const int* {
    const int* o = OcupacionDe(tabla, capacidad, i);
    return o && o[celda] != CeldaLibre ? o : nullptr;
  };
  if (IndiceValido(reasignado)) return ocupa(reasignado);
  if (IndiceValido(propio)) return ocupa(propio);
  if (conElegido && propio == Variable && IndiceValido(elegido)) return ocupa(elegido);
  return nullptr;
}

// The list being filled by an evaluation, its entries, and the mark of the
// rings (by ClaveAnillo) it holds.
unsigned MarcasLista[MaxSesiones];
// The sessions already offered to that list: offering one again changes nothing.
unsigned MarcasOfrecidas[MaxSesiones];
unsigned EpocaLista = 0;
const int* ListaMarcada = nullptr;
int LargoLista = 0;
// Whether the evaluation filling the list asks only for an empty list: a
// ring that must leave ends the member test at once as impossible.
bool SoloSinDesplazar = false;

// Whether session s was offered to the list being filled already: adding it
// again changes nothing, and the member test asks this before the call.
inline bool YaOfrecida(const int* lista, int s) {
  return lista == ListaMarcada && static_cast<unsigned>(s) < static_cast<unsigned>(MaxSesiones) &&
         MarcasOfrecidas[s] == EpocaLista;
}

// Offers the ring of occupant v to lista unless it was offered already;
// AnilloInamovible when a ring entered a list that must stay empty.
inline int Ofrecer(int* lista, int v) {
  // A list that must stay empty is empty at every offer: the ring would
  // enter it exactly when it has a name or an anchor.
  if (SoloSinDesplazar && lista == ListaMarcada)
    return ClaveAnillo(v) >= 0 || AnclaEnBusqueda(v) >= 0 ? AnilloInamovible : 0;
  if (YaOfrecida(lista, v)) return 0;
  return AnadirAnilloDesplazado(lista, v) && SoloSinDesplazar ? AnilloInamovible : 0;
}

// Adds the ring holding occupant v to lista; 33 when it may not leave (or
// when it may not be listed at all).
inline int Desalojar(int* lista, int v) {
  const TSesion* o = AccederSesion(v);
  if (!o) return 0;
  // A list that must stay empty takes no ring, movable or not: a ring with a
  // name ends the test whatever its locks (most of the member tests of a
  // search ask so), and only one without is asked whether it may leave.
  if (SoloSinDesplazar && lista == ListaMarcada && ClaveAnillo(v) >= 0) return AnilloInamovible;
  if (Inamovible(v)) return AnilloInamovible;
  return Ofrecer(lista, v);
}

// Whether the ring of v is in lista already.
bool EnLista(const int* lista, int v) {
  const int clave = ClaveAnillo(v);
  for (int i = 0; i < LongListaDesplazados && lista[i] != -1; ++i) {
    if (clave >= 0 ? ClaveAnillo(lista[i]) == clave : AnilloConocido(v).Contiene(lista[i])) return true;
  }
  return false;
}

// The cut cells in order up to the first 0.
int CeldasCorte(int* cortes) {
  int n = 0;
  for (int i = 0; i < NumCortes && Cortes[i] != 0; ++i) cortes[n++] = 2 * Cortes[i];
  return n;
}

int ElegirAula(int mi, TSesion& m, int celda, int len, int pref);

void EscribirIncidencia(const TSesion& m, int mi) {
  TControlBusqueda& control = Control();
  if (control.HayIncidencia(m.Linea)) return;
  control.AnadirIncidencia(m.Linea, TextoSinProfesor(mi));
}


// What the member test works out from one resource's day, remembered for
// the search with a copy of the day's cells (both layers) it came from. An
// entry answers only while those cells hold the same values, so it needs no
// word from the writers of the occupancy; the rings, their subjects and the
// sessions' types do not change while a search runs, and the search's mark
// keeps entries of other searches out. Days longer than the copy are worked
// out every time.
constexpr int MaxCeldasDiaRecordado = 32;
constexpr int NumDiasRecordados = 64;

struct TDiaRecordado {
  unsigned sello;
  const int* ocupacion;
  int dia;
  int celdas[2][MaxCeldasDiaRecordado];
};

// The entry for the day dia of an occupancy, when it holds those cells now;
// else null, with *hueco the entry to fill (null when nothing is remembered).
// Out of line: inlined into the member test, its copies of a day's cells
// became string moves that cost more than the calls.
template <class T>
[[gnu::noinline]] T* DiaRecordado(T* tabla, const int* ocupacion, int indice, int dia, int dosH, T** hueco) {
  *hueco = nullptr;
  const unsigned sello = SelloBusquedaActual();
  if (sello == 0 || dosH > MaxCeldasDiaRecordado || indice < 0) return nullptr;
  T& e = tabla[static_cast<unsigned>(indice * 7 + dia) % NumDiasRecordados];
  const int* fila0 = ocupacion + dia * dosH;
  const int* fila1 = fila0 + CeldasPorCapa;
  const size_t bytes = static_cast<size_t>(dosH) * sizeof(int);
  if (e.dia.sello == sello && e.dia.ocupacion == ocupacion && e.dia.dia == dia &&
      std::memcmp(e.dia.celdas[0], fila0, bytes) == 0 && std::memcmp(e.dia.celdas[1], fila1, bytes) == 0)
    return &e;
  e.dia.sello = sello;
  e.dia.ocupacion = ocupacion;
  e.dia.dia = dia;
  std::memcpy(e.dia.celdas[0], fila0, bytes);
  std::memcpy(e.dia.celdas[1], fila1, bytes);
  *hueco = &e;
  return nullptr;
}

// A group's day: the subjects and groups (AsignaturasAnillo) of every ring
// met at its unit cells.
struct TDiaGrupo {
  TDiaRecordado dia;
  uint64_t asignaturas;
};
TDiaGrupo DiasGrupo[NumDiasRecordados];

// A teacher's day: its occupants other than 'G' sessions, cell by cell and
// both layers in the order the daily maximum walks them.
struct TDiaProfesor {
  TDiaRecordado dia;
  int cuenta;
  int ocupantes[2 * MaxCeldasDiaRecordado];
};
TDiaProfesor DiasProfesor[NumDiasRecordados];

// A teacher's day by the clock, for the daily maximum with two time frames:
// the class members of the day with their spans, in the order of their
// start, and the minutes they cover together.
constexpr int MaxClaseRecordada = 2 * MaxCeldasDiaRecordado;
struct TDiaProfesorReloj {
  TDiaRecordado dia;
  int minutos;
  int n;
  TOcupacionReloj miembros[MaxClaseRecordada];
};
TDiaProfesorReloj DiasProfesorReloj[NumDiasRecordados];
TClaseDia ClaseLeida;

// The minutes of len cells of frame marco from celda (MinutosCeldas),
// remembered within a search per frame and cell for the last length asked.
struct TMinutosRecordados {
  unsigned sello;
  int len;
  int minutos;
};
TMinutosRecordados MinutosRecordados[NumMarcos][CeldasPorCapa];

int MinutosMiembro(int marco, int celda, int len) {
  const unsigned sello = SelloBusquedaActual();
  if (sello == 0 || static_cast<unsigned>(celda) >= CeldasPorCapa) return MinutosCeldas(marco, celda, len);
  TMinutosRecordados& e = MinutosRecordados[marco][celda];
  if (e.sello != sello || e.len != len) e = {sello, len, MinutosCeldas(marco, celda, len)};
  return e.minutos;
}

// The teacher's daily maximum with two time frames, by the clock: the class
// minutes of the anchor day and the member's own against the maximum's
// minutes. Past it every movable class member of the day must leave, and
// the members that cannot must still leave the member its time. 0 when it
// passes, else a result code.
// With two time frames, the rings that hold the group or teacher r at unit
// c of frame marco by the clock must leave; true when one cannot. Kept out
// of line: the one-frame path of the member test is the search's hottest.
[[gnu::noinline]] bool DesalojarPorReloj(const TRecurso& r, int marco, int c, int* lista) {
  // A list that must stay empty ends at the first ring to leave: the ring
  // at the member's own cell of its frame, the one the judge names first,
  // is looked at before the judge is asked for the others.
  if (SoloSinDesplazar && Desalojar(lista, r.Ocupacion[marco * CeldasPorCapa + c])) return true;
  int ocupantes[2 + FranjasPorMarco];
  const int n = OcupantesPersona(r, marco, c, nullptr, ocupantes, 2 + FranjasPorMarco);
  for (int i = 0; i < n; ++i)
    if (Desalojar(lista, ocupantes[i])) return true;
  return false;
}

[[gnu::noinline]] int MaximoDiarioReloj(const TRecurso& rp, const TSesion& m, int celda, int len, int dia, int dosH,
                                        int* lista) {
  TDiaProfesorReloj* hueco;
  const TDiaProfesorReloj* recordado =
      DiaRecordado(DiasProfesorReloj, rp.Ocupacion, static_cast<int>(&rp - Profesores), dia, dosH, &hueco);
  const TOcupacionReloj* miembros;
  int n, minutos;
  if (recordado) {
    miembros = recordado->miembros;
    n = recordado->n;
    minutos = recordado->minutos;
  } else {
    ClaseDia(rp, dia, ClaseLeida);
    miembros = ClaseLeida.miembros.data();
    n = ClaseLeida.sesiones;
    minutos = ClaseLeida.minutos;
    if (hueco && n <= MaxClaseRecordada) {
      std::copy(miembros, miembros + n, hueco->miembros);
      hueco->n = n;
      hueco->minutos = minutos;
    } else if (hueco) {
      hueco->dia.sello = 0;
    }
  }
  const int maximo = 60 * rp.MAXHDIA;
  const int propios = MinutosMiembro(m.Marco, celda, len);
  if (maximo >= minutos + propios) return 0;
  // The locks are read afresh: they may change while the day does not.
  for (int i = 0; i < n; ++i)
    if (!Inamovible(miembros[i].Sesion) && Ofrecer(lista, miembros[i].Sesion)) return AnilloInamovible;
  const int quedan = MinutosCubiertos(miembros, n, [&](int i) { return Inamovible(miembros[i].Sesion); });
  return maximo < quedan + propios ? ExcedeMaximoDiario : 0;
}

}  // namespace

void EmpezarListaDesplazados(int* lista, bool soloSinDesplazar) {
  if (++EpocaLista == 0) {
    std::memset(MarcasLista, 0, sizeof MarcasLista);
    std::memset(MarcasOfrecidas, 0, sizeof MarcasOfrecidas);
    EpocaLista = 1;
  }
  ListaMarcada = lista;
  LargoLista = 0;
  SoloSinDesplazar = soloSinDesplazar;
}

void TerminarListaDesplazados() {
  ListaMarcada = nullptr;
  SoloSinDesplazar = false;
}

int AnadirAnilloDesplazado(int* lista, int s) {
  const bool marcada = lista == ListaMarcada;
  if (marcada && static_cast<unsigned>(s) < static_cast<unsigned>(MaxSesiones)) {
    if (MarcasOfrecidas[s] == EpocaLista) return 0;
    MarcasOfrecidas[s] = EpocaLista;
  }
  // A closed ring has one name at every member, its anchor's included: a
  // ring already in the list is known without looking for its anchor.
  if (marcada)
    if (const int clave = ClaveAnillo(s); clave >= 0) {
      if (MarcasLista[clave] == EpocaLista || LargoLista >= LongListaDesplazados) return 0;
      lista[LargoLista++] = AnclaEnBusqueda(s);
      MarcasLista[clave] = EpocaLista;
      return 1;
    }
  const int a = AnclaEnBusqueda(s);
  if (a < 0) return 0;
  if (marcada) {
    // A closed ring is in the list exactly when its name is marked.
    if (const int clave = ClaveAnillo(a); clave >= 0) {
      if (MarcasLista[clave] == EpocaLista || LargoLista >= LongListaDesplazados) return 0;
      lista[LargoLista++] = a;
      MarcasLista[clave] = EpocaLista;
      return 1;
    }
  }
  // An empty list takes the ring without comparing it with anything, and a
  // list that names the same anchor already holds the ring.
  if (lista[0] == -1) {
    lista[0] = a;
    if (marcada) LargoLista = 1;
    return 1;
  }
  for (int i = 0; i < LongListaDesplazados && lista[i] != -1; ++i)
    if (lista[i] == a) return 0;
  // Members of a connection column share the smallest offset, so the anchor
  // found depends on the member met first: a ring is known by any member.
  // A closed ring is compared by its name, any other by walking it.
  if (const int clave = ClaveAnillo(a); clave >= 0) {
    for (int i = 0; i < LongListaDesplazados; ++i) {
      if (lista[i] == -1) {
        lista[i] = a;
        return 1;
      }
      if (ClaveAnillo(lista[i]) == clave) return 0;
    }
    return 0;
  }
  const AnilloConocido anillo(a);
  for (int i = 0; i < LongListaDesplazados; ++i) {
    if (lista[i] == a || anillo.Contiene(lista[i])) return 0;
    if (lista[i] == -1) {
      lista[i] = a;
      if (marcada) LargoLista = i + 1;
      return 1;
    }
  }
  return 0;
}

int ContarDesplazados(const int* lista) {
  // The list being filled keeps its entries together from the start, and
  // their number.
  if (lista == ListaMarcada) return LargoLista;
  int n = 0;
  while (n < LongListaDesplazados && lista[n] != -1) ++n;
  return n;
}

int AnillosEquivalentes(int a, int b) {
  if (a < 0 || b < 0) return 0;
  if (a == b) return 1;
  if (!AccederSesion(a) || !AccederSesion(b)) return 0;
  // Two rings of one member each: the walks below compare just those two.
  if (Sesiones[a].Siguiente == a && Sesiones[b].Siguiente == b)
    return Sesiones[a].Linea == Sesiones[b].Linea && Sesiones[a].Longitud == Sesiones[b].Longitud ? 1 : 0;
  // A member of a whose line and length no member of b has: not equivalent.
  if (FirmaAnillo(a) & ~FirmaAnillo(b)) return 0;
  bool todos = true;
  RecorrerAnillo(a, [&](int x) {
    const TSesion& sx = Sesiones[x];
    bool hallado = false;
    RecorrerAnillo(b, [&](int y) {
      hallado = Sesiones[y].Linea == sx.Linea && Sesiones[y].Longitud == sx.Longitud;
      return !hallado;
    });
    todos = hallado;
    return todos;
  });
  return todos ? 1 : 0;
}

std::string TextoSinProfesor(int miembro) {
  const TSesion* m = AccederSesion(miembro);
  if (!m) return {};
  if (m->NCon == SinValor)
    return "Compruebe si el profesor de la asignatura " + DescribirSesionBreve(miembro) + " es correcto.";
  return shell::TraducirTexto("SNoSufProfes", "No hay suficientes profesores para la conexión") + " " +
         std::to_string(m->NCon) + ".";
}

int PrepararCargaAulas(int sesion) {
  const TSesion* m = AccederSesion(sesion);
  if (!m || m->Aula != Variable) return 0;
  for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& o = Sesiones[i];
    if (i != sesion && o.Linea == m->Linea && o.Celda != NoColocada && o.AulaElegida < Variable &&
        o.AulaElegida < MaxAulas) {
      EstadoAulas[o.AulaElegida].Carga = 0;
      return 1;
    }
  }
  const int celdas = CeldasSemana();
  for (int a = 0; a < NumAulas && a < MaxAulas; ++a) {
    const TRecurso& aula = Aulas[a];
    if (aula.Id == SinValor || !aula.Ocupacion) continue;
    int carga = 0;
    for (int c = 0; c < celdas; ++c)
      if (aula.Ocupacion[c] != CeldaLibre) ++carga;
    EstadoAulas[a].Carga = carga;
  }
  return 1;
}

namespace {

int ElegirAula(int mi, TSesion& m, int celda, int len, int pref) {
  const int numAulas = NumAulas < MaxAulas ? NumAulas : MaxAulas;
  for (int a = 0; a < numAulas; ++a) EstadoAulas[a].Plazas = EstadoAulas[a].Carga = NoCandidata;
  PrepararCargaAulas(mi);
  int lista[MaxAulasCandidatas];
  const int n = ListarAulasCandidatas(mi, celda, len, lista);
  const char limite = pref ? 'o' : 'p';
  for (int i = 0; i < n; ++i) {
    const int a = lista[i];
    if (a < 0) continue;
    const TRecurso& aula = Aulas[a];
    // The list holds no full room (ListarAulasCandidatas judges it by the
    // time of day across the frames); the grid's codes remain.
    bool quitar = !aula.Ocupacion;
    for (int c = celda; c < celda + len && !quitar; ++c)
      if (aula.Cuadro[c] > limite) quitar = true;
    if (quitar) {
      lista[i] = -1;
      continue;
    }
    if (EstadoAulas[a].Profesor == SinValor) {
      EstadoAulas[a].Plazas = aula.MAXALUM == 0 || !IndiceValido(m.Profesor) || m.Profesor >= MaxProfesores
                                  ? PlazasIlimitadas
                                  : aula.MAXALUM - AlumnosProfesor[m.Profesor];
    }
  }
  int mejor = -1, mejoresPlazas = PlazasIlimitadas, mejorCarga = NoCandidata;
  for (int a = 0; a < numAulas; ++a) {
    if (Aulas[a].Id == SinValor) continue;
    const TEstadoAula& e = EstadoAulas[a];
    if (e.Plazas >= 0 && e.Plazas <= PlazasIlimitadas && e.Plazas <= mejoresPlazas && e.Carga <= mejorCarga) {
      mejor = a;
      mejoresPlazas = e.Plazas;
      mejorCarga = e.Carga;
    }
  }
  int textosAula = 0;
  if (const TLineaAsig* linea = AccederLineaAsig(m.Linea))
    for (int k = 0; k < MaxAulasLinea; ++k)
      if (linea->AULA[k][0]) ++textosAula;
  int elegida = -1;
  for (int i = 0; i < n && elegida < 0; ++i) {
    const int a = lista[i];
    if (a < 0 || Aulas[a].Id == SinValor) continue;
    if (textosAula >= 2 || EstadoAulas[a].Carga <= mejorCarga) elegida = a;
  }
  if (elegida < 0) elegida = mejor;
  if (elegida < 0) return -1;
  const int profesor = m.Profesor == Variable ? m.ProfesorElegido : m.Profesor;
  FijarProfesorAula(elegida, profesor);
  m.AulaElegida = elegida;
  RecorrerAnillo(mi, [&](int q) {
    TSesion& o = Sesiones[q];
    if (LineaDeSesionValida(o.Linea) && (o.Profesor == profesor || o.ProfesorElegido == profesor) &&
        o.ColumnaConexion == m.ColumnaConexion)
      o.AulaElegida = elegida;
    return true;
  });
  return elegida;
}

}  // namespace

int ComprobarMiembroCelda(int mi, int anclaje, int* lista, int pref) {
  TSesion* pm = AccederSesion(mi);
  if (!pm) return AnilloInamovible;
  TSesion& m = *pm;
  const int u = Unidad(), dosH = DosH();
  if (dosH <= 0) return FueraDeDia;
  const int celda = anclaje + (m.DesplBloque + m.Ordinal) * u;
  const int len = LongitudMiembro(m);
  const int diaAncla = anclaje / dosH;
  if (celda < 0 || len <= 0 || celda + len > CeldasSemana()) return FueraDeDia;
  const int dia = celda / dosH, k = celda % dosH;
  const int fin = celda + len;

  const TRecurso* grupo = GrupoDe(m);
  const TRecurso* profesor = ProfesorDe(m);
  // The group's and the teacher's occupants of unit c must leave. With one
  // time frame cells are the clock: the rings at c's time are those at cell
  // c of either layer, read directly on this hottest path. With two, the
  // judge names them: the member's own layer at c and the other frame's
  // layer at the units whose periods overlap c's.
  const bool porReloj = DosMarcos && m.Marco < NumMarcos;
  // The group and the teacher are asked one after the other, not from a
  // list of the two: a list built at every unit kept them in memory.
  auto desalojarDe = [&](const TRecurso* r, int c) {
    if (!r) return false;
    if (!porReloj) return Desalojar(lista, r->Ocupacion[c]) || Desalojar(lista, r->Ocupacion[CeldasPorCapa + c]);
    return DesalojarPorReloj(*r, m.Marco, c, lista);
  };
  auto desalojarUnidad = [&](int c) {
    return desalojarDe(grupo, c) || desalojarDe(profesor, c) ? AnilloInamovible : 0;
  };
  // A list that must stay empty: when nothing but the list is written, the
  // order of the tests changes no answer, and a group or teacher busy at the
  // member's hours, the usual answer where classes fill the week, is the
  // cheapest one to find, so it is asked first (and not again below).
  if (SoloSinDesplazar)
    for (int c = celda; c < fin && c / dosH <= diaAncla; c += u)
      if (desalojarUnidad(c)) return AnilloInamovible;

  // 1. The same teaching already there.
  if (m.Tipo != 'G') {
    const int* g = nullptr;
    if (IndiceValido(m.Grupo) && !IndiceValido(m.GrupoReasignado))
      g = OcupacionDe(Grupos, MaxGrupos, m.Grupo);
    else if (IndiceValido(m.Profesor) && !IndiceValido(m.ProfesorReasignado))
      g = OcupacionDe(Profesores, MaxProfesores, m.Profesor);
    else if (IndiceValido(m.Aula) && !IndiceValido(m.AulaReasignada))
      g = OcupacionDe(Aulas, MaxAulas, m.Aula);
    if (g) {
      const int* fases[3] = {
          FaseRejilla(Grupos, MaxGrupos, m.GrupoReasignado, m.Grupo, SinValor, false, celda),
          FaseRejilla(Profesores, MaxProfesores, m.ProfesorReasignado, m.Profesor, m.ProfesorElegido, true, celda),
          FaseRejilla(Aulas, MaxAulas, m.AulaReasignada, m.Aula, m.AulaElegida, true, celda)};
      const int* visto = nullptr;
      for (const int* fase : fases) {
        if (fase) g = fase;
        // A phase that keeps the grid already looked at finds nothing new.
        if (g == visto) continue;
        visto = g;
        for (int capa = 0; capa < 2; ++capa) {
          const TSesion* o = AccederSesion(g[capa * CeldasPorCapa + celda]);
          if (o && o->Ordinal == m.Ordinal && AnillosEquivalentes(o->Siguiente, m.Siguiente))
            return MismaClaseYaPuesta;
        }
      }
    }
  }

  // 2. Day and cuts.
  if (k + len > dosH || dia > diaAncla) return FueraDeDia;
  int cortes[NumCortes];
  const int numCortes = CeldasCorte(cortes);
  if (numCortes) {
    int mayorTramo = 0, inicio = 0;
    for (int i = 0; i <= numCortes; ++i) {
      const int fin = i < numCortes ? cortes[i] : dosH;
      if (fin - inicio > mayorTramo) mayorTramo = fin - inicio;
      inicio = fin;
    }
    if (len <= mayorTramo)
      for (int i = 0; i < numCortes; ++i)
        if (k < cortes[i] && cortes[i] < k + len) return FueraDeDia;
  }

  const TLineaAsig* linea = AccederLineaAsig(m.Linea);
  // 3. A teacher changes building only at a cut.
  if (EdificioSoloCortes && linea && linea->EDIFICIO != 0 && !IndiceValido(m.ProfesorReasignado) &&
      IndiceValido(m.Profesor)) {
    if (const int* p = OcupacionDe(Profesores, MaxProfesores, m.Profesor)) {
      int desde = 0, hasta = dosH;
      for (int i = 0; i < numCortes; ++i) {
        if (cortes[i] <= k) desde = cortes[i];
        else if (cortes[i] < hasta) hasta = cortes[i];
      }
      for (int c = desde; c < hasta; c += u) {
        const int v = p[dia * dosH + c];
        if (!AccederSesion(v)) continue;
        char edificio = 0;
        RecorrerAnillo(v, [&](int q) {
          if (Sesiones[q].Profesor == m.Profesor && Sesiones[q].Edificio != 0) edificio = Sesiones[q].Edificio;
          return true;
        });
        if (edificio != 0 && edificio != linea->EDIFICIO && Desalojar(lista, v)) return AnilloInamovible;
      }
    }
  }

  // 4. The same subject for the same group on the anchor day.
  if (grupo && m.Tipo != 'B') {
    // A day none of whose rings has the member's subject and group is
    // passed over without a walk.
    const uint64_t bit = BitAsignatura(m.NombreAsig, m.Grupo);
    TDiaGrupo* hueco;
    const TDiaGrupo* recordado =
        DiaRecordado(DiasGrupo, grupo->Ocupacion, static_cast<int>(grupo - Grupos), diaAncla, dosH, &hueco);
    if (hueco) {
      uint64_t bits = 0;
      for (int c = 0; c < dosH; c += u)
        for (int capa = 0; capa < 2; ++capa) {
          const int v = grupo->Ocupacion[capa * CeldasPorCapa + diaAncla * dosH + c];
          if (AccederSesion(v)) bits |= AsignaturasAnillo(v);
        }
      hueco->asignaturas = bits;
      recordado = hueco;
    }
    bool hallado = false;
    // A session of several units fills consecutive cells: its ring, asked
    // once, gives the same answer at the next cell.
    int visto[2] = {-1, -1};
    // A ring whose set of subjects and groups lacks the member's has no such member.
    const bool ninguno = recordado && !(recordado->asignaturas & bit);
    for (int c = 0; c < dosH && !hallado && !ninguno; c += u)
      for (int capa = 0; capa < 2 && !hallado; ++capa) {
        const int v = grupo->Ocupacion[capa * CeldasPorCapa + diaAncla * dosH + c];
        if (v == visto[capa] || !AccederSesion(v)) continue;
        visto[capa] = v;
        if (!(AsignaturasAnillo(v) & bit)) continue;
        RecorrerAnillo(v, [&](int q) {
          const TSesion& o = Sesiones[q];
          hallado = o.NombreAsig == m.NombreAsig && o.Grupo == m.Grupo && !(m.Tipo == 'G' && o.Tipo == 'G');
          return !hallado;
        });
        if (hallado && Desalojar(lista, v)) return AnilloInamovible;
      }
  }

  // 5. Every unit of the span: group, teacher, room.
  const TRecurso* aula = AulaDe(m);
  // The room's capacity over the member's cells, the same at every unit.
  const int capacidadAula = aula ? CapacidadAula(aula->Cuadro, celda, len) : 0;
  for (int c = celda; c < fin && c / dosH <= diaAncla; c += u) {
    if (!SoloSinDesplazar && desalojarUnidad(c)) return AnilloInamovible;
    const bool ultima = c + u >= fin;
    if (ultima && m.Profesor == Variable && m.ProfesorElegido == SinValor) {
      EscribirIncidencia(m, mi);
      return SinProfesor;
    }
    if (aula) {
      const int capacidad = capacidadAula;
      if (!DosMarcos) {
        const int capas = capacidad < NumCapasAula ? capacidad : NumCapasAula;
        int estado[NumCapasAula] = {}, peso[NumCapasAula] = {};
        bool todasOcupadas = true, algunaLibre = false;
        for (int l = 0; l < capas; ++l) {
          const int v = aula->Ocupacion[l * CeldasPorCapa + c];
          const TSesion* o = AccederSesion(v);
          if (!o) {
            todasOcupadas = false;
          } else {
            // The lock is read only where the fixed flag does not settle it.
            if (o->Estado & SesFija) estado[l] = 2;
            else if (BloqueadaEnBusqueda(v)) estado[l] = 1;
            RecorrerAnillo(v, [&](int) {
              peso[l] += 10;
              return peso[l] < 100;
            });
          }
          if (estado[l] == 0) algunaLibre = true;
        }
        if (!algunaLibre) return AnilloInamovible;
        if (todasOcupadas) {
          int elegida = -1;
          for (int l = 0; l < capas; ++l)
            if (estado[l] == 0 && (elegida < 0 || peso[l] < peso[elegida])) elegida = l;
          if (Ofrecer(lista, aula->Ocupacion[elegida * CeldasPorCapa + c])) return AnilloInamovible;
        }
      } else {
        // Two frames: the judge's stretches of the unit; in each one past
        // the room's capacity the rings that must leave for a place join
        // the list, those already leaving counted first. A room closed at
        // the member's cells takes nobody, whichever frame.
        int salen[2 * NumCapasAula * 2];
        int n = 0;
        if (capacidad == 0 ||
            !DejarSitioAula(*aula, m.Marco, c, nullptr, [&](int v) { return EnLista(lista, v); },
                            [](int v) { return !Inamovible(v); }, salen, n, 2 * NumCapasAula * 2))
          return AnilloInamovible;
        for (int i = 0; i < n; ++i) {
          if (Ofrecer(lista, salen[i])) return AnilloInamovible;
          if (!EnLista(lista, salen[i])) return AnilloInamovible;  // the list is full
        }
      }
    }
    if (ultima && m.Aula == Variable && m.AulaElegida == SinValor && ElegirAula(mi, m, celda, len, pref) < 0)
      return SinAula;
  }

  // 6. The teacher's daily maximum, counting every occupant of the day.
  const int t = IndiceValido(m.Profesor) ? m.Profesor : m.ProfesorElegido;
  if (m.Tipo != 'G' && porReloj) {
    // Two time frames: the teacher's day is counted by the clock.
    if (const TRecurso* rp = Recurso(Profesores, MaxProfesores, t))
      if (const int r = MaximoDiarioReloj(*rp, m, celda, len, diaAncla, dosH, lista)) return r;
  } else if (m.Tipo != 'G')
    if (const TRecurso* rp = Recurso(Profesores, MaxProfesores, t)) {
      const int base = diaAncla * dosH;
      // One pass counts the day's occupants and keeps the movable ones, in
      // order, for when the maximum is passed.
      int cuenta = 0, desplazadas = 0;
      int movibles[2 * CeldasPorCapa];
      TDiaProfesor* hueco;
      const TDiaProfesor* recordado =
          DiaRecordado(DiasProfesor, rp->Ocupacion, static_cast<int>(rp - Profesores), diaAncla, dosH, &hueco);
      if (recordado) {
        cuenta = recordado->cuenta;
      } else {
        for (int capa = 0; capa < NumMarcos && capa < 2; ++capa)
          for (int c = 0; c < dosH; ++c) {
            const int v = rp->Ocupacion[capa * CeldasPorCapa + base + c];
            const TSesion* o = AccederSesion(v);
            if (!o || o->Tipo == 'G') continue;
            if (hueco) hueco->ocupantes[cuenta] = v;
            ++cuenta;
            if (!Inamovible(v)) movibles[desplazadas++] = v;
          }
        if (hueco) hueco->cuenta = cuenta;
      }
      if (2 * rp->MAXHDIA < cuenta + len) {
        // The same occupants as last time: only their locks may have
        // changed, and they are read only when the maximum is passed.
        // Adding the ring of the movable occupant before again changes nothing.
        auto anadir = [&](int v, int previo) { return v != previo ? Ofrecer(lista, v) : 0; };
        if (recordado) {
          int previo = -1;
          for (int i = 0; i < cuenta; ++i) {
            const int v = recordado->ocupantes[i];
            if (Inamovible(v)) continue;
            if (anadir(v, previo)) return AnilloInamovible;
            previo = v;
            ++desplazadas;
          }
        } else {
          for (int i = 0; i < desplazadas; ++i)
            if (anadir(movibles[i], i == 0 ? -1 : movibles[i - 1])) return AnilloInamovible;
        }
        if (2 * rp->MAXHDIA < cuenta + len - desplazadas) return ExcedeMaximoDiario;
      }
    }

  return ContarDesplazados(lista);
}

}  // namespace generation
