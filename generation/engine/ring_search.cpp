#include "generation/engine/ring_search.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "generation/engine/generation_state.h"
#include "generation/engine/member_test.h"
#include "generation/engine/search_cells.h"
#include "generation/engine/search_conditions.h"
#include "generation/engine/search_rings.h"
#include "model/availability.h"
#include "model/measures.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/text_utils.h"
#include "services/document_flags.h"

namespace generation {

using namespace model;
using namespace generation::celdas;

TNodoDesplazamiento* RaizArbol = nullptr;
uint8_t PotenciaActual = 0;
uint8_t MinSesionesActual = 0;
int EncontradoEnArbol = 0;
void (*RegistrarCombinacion)(TNodoDesplazamiento* raiz) = nullptr;
int (*ColocarAnilloAvanzado)(int s, int celdaAnterior) = nullptr;

namespace {

// Every valid member of the ring of s.
template <class F>
void ParaMiembros(int s, F&& f) {
  RecorrerAnillo(s, [&](int m) {
    if (LineaDeSesionValida(Sesiones[m].Linea)) f(m, Sesiones[m]);
    return true;
  });
}

// Takes the ring of s out keeping its members' state flags and locks (taking
// a member out clears its flags; a ring the search moves or puts back keeps
// its marks). A ring whose members lie 256 or more places apart keeps
// neither, as taking it out leaves it. Returns the ring's former anchor cell.
int QuitarAnillo(int s) {
  const AnilloConocido anillo(s);
  constexpr int Max = 256;
  uint8_t estados[Max];
  const int base = anillo.menor;
  const bool cabe = base >= 0 && anillo.mayor - base < Max;
  if (cabe) RecorrerAnillo(s, [&](int m) {
      estados[m - base] = Sesiones[m].Estado;
      return true;
    });
  // The anchor cell, where ColocarSesion puts the ring back: the cell of the
  // first member met is another wherever that member lies later in its
  // block (a flexible connection's ring that starts with gaps). The anchor
  // is the one the search remembers.
  const int ancla = CeldaDeAncla(AnclaEnBusqueda(s));
  QuitarSesion(s);
  if (cabe)
    RecorrerAnillo(s, [&](int m) {
      Sesiones[m].Estado = estados[m - base];
      return true;
    });
  else
    ParaMiembros(s, [](int m, TSesion&) { FijarBloqueo(m, false); });
  return ancla;
}

void Repintar() { Control().RepintarCuadritos(); }

// Whether one of a room's layers holds a stray value below a free cell in
// its first celdas cells: a branch-free scan the compiler vectorises; where
// the processor has 256-bit vectors, a copy built for them halves the steps.
// The placing primitives never write such a value; a search frees those of
// the rooms its ring may take (LimpiarAulasDelAnillo).
inline bool FilaConCeldasSueltas(const int* ocupacion, int celdas) {
  int hay = 0;
  for (int l = 0; l < NumCapasAula; ++l)
    for (int c = 0; c < celdas; ++c) hay |= ocupacion[l * CeldasPorCapa + c] < CeldaLibre;
  return hay != 0;
}
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight cells a step; the last step of a layer reads its last eight cells,
// which may repeat cells already seen (harmless for "any").
__attribute__((target("avx2"))) bool FilaConCeldasSueltasAvx2(const int* ocupacion, int celdas) {
  if (celdas < 8) return FilaConCeldasSueltas(ocupacion, celdas);
  const __m256i libre = _mm256_set1_epi32(CeldaLibre);
  __m256i hay = _mm256_setzero_si256();
  for (int l = 0; l < NumCapasAula; ++l) {
    const int* fila = ocupacion + l * CeldasPorCapa;
    auto ocho = [fila](int c) { return reinterpret_cast<const __m256i*>(fila + c); };
    int c = 0;
    for (; c + 8 <= celdas; c += 8) hay = _mm256_or_si256(hay, _mm256_cmpgt_epi32(libre, _mm256_loadu_si256(ocho(c))));
    if (c < celdas) hay = _mm256_or_si256(hay, _mm256_cmpgt_epi32(libre, _mm256_loadu_si256(ocho(celdas - 8))));
  }
  return !_mm256_testz_si256(hay, hay);
}
const bool ConAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
#endif
bool HayCeldasSueltas(const int* ocupacion, int celdas) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (ConAvx2) return FilaConCeldasSueltasAvx2(ocupacion, celdas);
#endif
  return FilaConCeldasSueltas(ocupacion, celdas);
}

// Frees every stray cell (a value below a free one) of room a's layers over
// the week's cells.
void LimpiarAula(int a) {
  if (a < 0 || a >= NumAulas || a >= MaxAulas || Aulas[a].Id == SinValor) return;
  int* o = Aulas[a].Ocupacion;
  const int celdas = CeldasSemana();
  // A branch-free scan of every layer first: a room seldom holds such a cell.
  if (!o || !HayCeldasSueltas(o, celdas)) return;
  for (int l = 0; l < NumCapasAula; ++l) {
    int* fila = o + l * CeldasPorCapa;
    for (int c = 0; c < celdas; ++c)
      if (fila[c] < CeldaLibre) fila[c] = CeldaLibre;
  }
}

// Frees the stray cells of every room the members of the ring of s may take:
// the room each holds, was reassigned or chose, and for a member that may
// use several rooms, every room its line's room texts name. The rooms are
// those of the ring, never the whole school's.
void LimpiarAulasDelAnillo(int s) {
  constexpr int Max = 16;
  int vistas[Max];
  int n = 0;
  auto limpiar = [&](int a) {
    if (!IndiceValido(a)) return;
    for (int i = 0; i < n; ++i)
      if (vistas[i] == a) return;
    if (n < Max) vistas[n++] = a;
    LimpiarAula(a);
  };
  ParaMiembros(s, [&](int, TSesion& x) {
    for (int a : {x.AulaReasignada, x.Aula, x.AulaElegida}) limpiar(a);
    if (x.Aula != Variable) return;
    const TLineaAsig* linea = AccederLineaAsig(x.Linea);
    if (!linea) return;
    for (int a = 0; a < NumAulas && a < MaxAulas; ++a)
      for (int k = 0; k < MaxAulasLinea; ++k)
        if (linea->AULA[k][0] && Aulas[a].Id != SinValor && CompararComodin(linea->AULA[k], Aulas[a].ABREV, 0)) {
          limpiar(a);
          break;
        }
  });
}

// The sessions held by the rings of the tree under the root being searched,
// kept as the tree grows and shrinks, so that asking whether a ring is
// already in the tree costs one look-up instead of a walk over the tree and
// its rings. A session counts once per entry whose ring holds it, as
// EstaEnAnillo sees the ring: the entry's own session, and the members
// reached from it when both it and the member belong to rings of more than
// one member.
uint16_t EnArbol[MaxSesiones];
const TNodoDesplazamiento* RaizMarcada = nullptr;

void MarcarAnillo(int a, int cambio) {
  if (!AccederSesion(a)) return;
  EnArbol[a] = static_cast<uint16_t>(EnArbol[a] + cambio);
  if (Sesiones[a].Siguiente == a) return;
  RecorrerAnillo(a, [&](int m) {
    if (m != a && AccederSesion(m) && Sesiones[m].Siguiente != m)
      EnArbol[m] = static_cast<uint16_t>(EnArbol[m] + cambio);
    return true;
  });
}

// The entries of nodo, and with hijos those of its whole subtree.
void MarcarNodo(const TNodoDesplazamiento* nodo, int cambio, bool hijos) {
  if (!nodo) return;
  for (const TEntradaNodo& e : nodo->entradas) {
    if (e.sesion != -1) MarcarAnillo(e.sesion, cambio);
    if (hijos) MarcarNodo(e.hijo, cambio, true);
  }
}

bool ArbolMarcado() { return RaizMarcada && RaizMarcada == RaizArbol; }

// Whether s is a member of a ring of the tree under RaizArbol.
bool AnilloEnArbol(int s) {
  if (ArbolMarcado()) return AccederSesion(s) && EnArbol[s] != 0;
  EncontradoEnArbol = 0;
  BuscarEnArbol(RaizArbol, s);
  return EncontradoEnArbol != 0;
}

// The candidate grid of a line (its grid and codes merged with those of its
// connection, teacher, group and room) depends only on the school's data,
// which no search changes: within one search each line's grid is merged
// once and copied after that. A small table indexed by line, marked with
// the search it belongs to; outside a search (mark 0) the grid is
// merged every time.
struct TCuadroLinea {
  int linea;
  unsigned sello;
  char cuadro[CeldasPorCapa];
};
TCuadroLinea CuadrosLinea[64];

void MezclarCuadroCandidatas(int linea, char* cuadro) {
  auto mezclar = [linea](char* destino) {
    for (int c = 0; c < CeldasPorCapa; ++c) destino[c] = '.';
    // The connection's lines are looked up once for both merges.
    const TLineaAsig* propia = AccederLineaAsig(linea);
    std::vector<int> lineas;
    if (propia && IndiceValido(propia->NCON)) lineas = std::move(LineasPorConexion(propia->NCON)[propia->NCON]);
    MezclarPrefLinea(linea, lineas, destino, 0);
    MezclarPrefLinea(linea, lineas, destino, 1);
  };
  const unsigned sello = SelloBusquedaActual();
  if (sello == 0) {
    mezclar(cuadro);
    return;
  }
  TCuadroLinea& e = CuadrosLinea[static_cast<unsigned>(linea) % 64];
  if (e.sello != sello || e.linea != linea) {
    mezclar(e.cuadro);
    e.linea = linea;
    e.sello = sello;
  }
  std::memcpy(cuadro, e.cuadro, CeldasPorCapa);
}

}  // namespace

void BloquearAnillo(int s) {
  ParaMiembros(s, [](int m, TSesion&) { FijarBloqueo(m, true); });
}

void DesbloquearAnillo(int s) {
  ParaMiembros(s, [](int m, TSesion&) { FijarBloqueo(m, false); });
}

int CabeEnDia(int mi, int, int k) {
  const TSesion* m = AccederSesion(mi);
  if (!m) return 0;
  if (m->IdMultihora == SinValor) return k + m->Longitud <= DosH() ? 1 : 0;
  return k + (m->NumPartes + m->DesplBloque) * Unidad() <= DosH() ? 1 : 0;
}

int DiaInicial(int s) {
  const TSesion* x = AccederSesion(s);
  if (!x) return 0;
  int t = -1;
  for (int c : {x->ProfesorReasignado, x->Profesor, x->ProfesorElegido})
    if (c < Variable) {
      t = c;
      break;
    }
  const TRecurso* p = Recurso(Profesores, MaxProfesores, t);
  if (!p) return 0;
  const int dosH = DosH();
  int mejor = 0, menor = dosH;
  for (int d = 0; d < NumDias; ++d) {
    int n = 0;
    for (int k = 0; k < dosH; ++k)
      if (p->Ocupacion[d * dosH + k] != CeldaLibre) ++n;
    if (n < menor) {
      menor = n;
      mejor = d;
    }
  }
  return mejor;
}

void AnadirCandidata(int s, int dia, int k, char* cuadro, char clase, int* celdas, int& n) {
  const int celda = dia * DosH() + k;
  if (celda < 0 || celda >= CeldasPorCapa || cuadro[celda] != clase) return;
  bool cabe = true;
  ParaMiembros(s, [&](int m, TSesion&) {
    if (cabe && !CabeEnDia(m, dia, k)) cabe = false;
  });
  if (cabe && n < LongListaCeldas - 1) celdas[n++] = celda;
  cuadro[celda] = 0;
}

int ListarCeldasCandidatas(int s, int* celdas) {
  for (int i = 0; i < LongListaCeldas; ++i) celdas[i] = -1;
  const int ancla = AnclaEnBusqueda(s);
  const TSesion* x = AccederSesion(ancla);
  if (!x || !LineaDeSesionValida(x->Linea)) return 0;
  char cuadro[CeldasPorCapa];
  MezclarCuadroCandidatas(x->Linea, cuadro);

  int inicio = DiaInicial(ancla);
  if (const TLineaAux* aux = AccederLineaAux(x->Linea)) {
    const int n = aux->SesionesAsigGrupo;
    if ((NumDias == 3 && n == 2) || (NumDias == 5 && n == 3) || (NumDias == 7 && n == 4)) inicio = 0;
  }
  const int u = Unidad(), dosH = DosH();
  const int len = LongitudMiembro(*x);
  const int paso = !MediasHoras ? 2 : (shell::SesionesEnMitadHora || (len & 1) ? 1 : 2);
  // Whether the ring fits the day from k (CabeEnDia for every member) is
  // asked of the longest reach of its members once: k + reach within the day.
  int alcance = 0;
  ParaMiembros(ancla, [&](int, TSesion& m) {
    const int r = m.IdMultihora == SinValor ? m.Longitud : (m.NumPartes + m.DesplBloque) * u;
    if (r > alcance) alcance = r;
  });
  int n = 0;
  auto anadir = [&](int d, int k, char clase) {
    const int celda = d * dosH + k;
    if (celda < 0 || celda >= CeldasPorCapa || cuadro[celda] != clase) return;
    if (k + alcance <= dosH && n < LongListaCeldas - 1) celdas[n++] = celda;
    cuadro[celda] = 0;
  };
  // A bit per cell class (classes sharing a bit merely make a pass run).
  auto bit = [](char clase) { return uint64_t{1} << (static_cast<unsigned char>(clase) & 63); };
  auto dia = [&](int d) {
    // The classes the day's cells hold: a pass over a class the day lacks adds nothing.
    uint64_t clases = 0;
    for (int k = 0; k < dosH && d * dosH + k < CeldasPorCapa; ++k) clases |= bit(cuadro[d * dosH + k]);
    if (clases & bit('o'))
      for (int k = 0; k < dosH; k += paso) anadir(d, k, 'o');
    int r = Aleatorio(dosH);
    if (r & 1) r -= 1;
    if (clases & bit('.'))
      for (int k = r; k < r + dosH; k += paso) anadir(d, k % dosH, '.');
    if (clases & bit('a'))
      for (int k = 0; k < dosH; k += paso) anadir(d, k, 'a');
    if (clases & bit('d'))
      for (int k = dosH - u; k >= 0; k -= paso) anadir(d, k, 'd');
    if (clases & bit('p'))
      for (int k = 0; k < dosH; k += paso) anadir(d, k, 'p');
    if (clases & bit('x'))
      for (int k = 0; k < dosH; k += paso) anadir(d, k, 'x');
  };
  for (int d = inicio; d < inicio + 2 * NumDias; d += 2) dia(d % NumDias);
  if (NumDias % 2 == 0)
    for (int d = inicio + 1; d < inicio + 1 + 2 * NumDias; d += 2) dia(d % NumDias);
  return n;
}

namespace {

// What the members of the ring of s ask of an evaluation.
struct TMiembrosEvaluados {
  // Some member may use several rooms: the room choice needs the rooms'
  // teachers and the members' chosen rooms.
  bool conAulaVariable = false;
  // The member tests write nothing but the evaluation's list: no member
  // chooses its room or reports a missing teacher, and a failed evaluation
  // has no chosen room to clear.
  bool sinEfectos = true;
};
TMiembrosEvaluados MiembrosEvaluados(int s) {
  TMiembrosEvaluados r;
  ParaMiembros(s, [&](int, TSesion& q) {
    if (q.Aula == Variable) r.conAulaVariable = true;
    if ((!GenAvanzada && q.AulaElegida != SinValor) || (q.Profesor == Variable && q.ProfesorElegido == SinValor))
      r.sinEfectos = false;
  });
  if (r.conAulaVariable) r.sinEfectos = false;
  return r;
}

}  // namespace

int EvaluarCelda(int s, int celda, int pond, int alt, int cont, int pref, int* lista, bool soloSinDesplazar) {
  if (celda == -1) return CeldaImposible;
  for (int i = 0; i < LongListaDesplazados; ++i) lista[i] = -1;
  const TMiembrosEvaluados miembros = MiembrosEvaluados(s);
  // Stopping early must not skip a write that a full evaluation would make.
  EmpezarListaDesplazados(lista, soloSinDesplazar && miembros.sinEfectos);
  struct Fin {
    ~Fin() { TerminarListaDesplazados(); }
  } fin;
  VaciarProfesoresAulas(NumAulas < MaxAulas ? NumAulas : MaxAulas);
  Control().MostrarMemoria();

  if (ModoColocar == 1) {
    auto profesorDe = [](const TSesion& q) {
      return IndiceValido(q.Profesor) ? q.Profesor : IndiceValido(q.ProfesorElegido) ? q.ProfesorElegido : -1;
    };
    // Only the room choice of a member that may use several rooms reads the
    // rooms' teachers, and only such members take a chosen room here.
    if (miembros.conAulaVariable) {
      ParaMiembros(s, [&](int, TSesion& q) {
        const int t = profesorDe(q);
        if (!IndiceValido(q.Aula) || q.Aula >= MaxAulas || t < 0) return;
        FijarProfesorAula(q.Aula, t);
        ParaMiembros(s, [&](int, TSesion& o) {
          if (o.Aula == Variable && o.DesplBloque == q.DesplBloque &&
              ((IndiceValido(q.Profesor) && o.Profesor == q.Profesor) ||
               (IndiceValido(q.ProfesorElegido) && o.ProfesorElegido == q.ProfesorElegido)))
            o.AulaElegida = q.Aula;
        });
      });
    }
    const int numProfesores = NumProfesores < MaxProfesores ? NumProfesores : MaxProfesores;
    VaciarAlumnosProfesores(numProfesores);
    ParaMiembros(s, [&](int, TSesion& q) {
      const int t = profesorDe(q);
      if (t >= 0 && t < MaxProfesores) SumarAlumnosProfesor(t, q.NAlum);
    });
  }

  bool falla = false;
  // At level 0 the alternation test fails only for a line with an
  // alternation code: without one it answers 3, which passes.
  auto fallaAlternancia = [&](int q) {
    if (alt == 0 && !LineaConAlternancia(Sesiones[q].Linea)) return false;
    return ComprobarAlternancia(q, celda, alt) < alt;
  };
  RecorrerAnillo(s, [&](int q) {
    if (!LineaDeSesionValida(Sesiones[q].Linea)) return true;
    int r;
    // The weighting, contiguity and minimum-sessions tests pass everything
    // at level 0: they are not asked then.
    if (fallaAlternancia(q) || (r = ComprobarMiembroCelda(q, celda, lista, pref)) == 31 || r >= 10 ||
        (pond != 0 && ComprobarPonderacion(q, celda, pond) == 0) ||
        (cont != 0 && ComprobarContiguidad(q, celda, cont) == 0) || ComprobarPreferencias(q, celda, pref) == 0 ||
        (MinSesionesActual != 0 && ComprobarMinimoSesiones(-1, q, celda, MinSesionesActual) == 0))
      falla = true;
    return !falla;
  });
  if (falla) {
    if (!GenAvanzada) ParaMiembros(s, [](int, TSesion& x) { x.AulaElegida = SinValor; });
    return CeldaImposible;
  }
  return ContarDesplazados(lista);
}

void BuscarEnArbol(const TNodoDesplazamiento* nodo, int s) {
  if (!nodo) return;
  for (const TEntradaNodo& e : nodo->entradas) {
    if (s == -1) continue;
    if (e.sesion != -1 && (e.sesion == s || EstaEnAnillo(e.sesion, s))) {
      EncontradoEnArbol = 1;
      return;
    }
    if (e.hijo) {
      BuscarEnArbol(e.hijo, s);
      if (EncontradoEnArbol) return;
    }
  }
}

void QuitarColocados(TNodoDesplazamiento* nodo) {
  if (!nodo) return;
  for (TEntradaNodo& e : nodo->entradas) {
    if (e.sesion != -1 && e.celdaElegida != -1) {
      QuitarAnillo(e.sesion);
      Repintar();
    }
    QuitarColocados(e.hijo);
  }
}

void ReponerDesplazados(TNodoDesplazamiento* nodo) {
  if (!nodo) return;
  for (TEntradaNodo& e : nodo->entradas) {
    if (e.sesion != -1 && e.celdaAnterior != -1) {
      ParaMiembros(e.sesion, [](int, TSesion& x) {
        x.AulaElegida = x.AulaGuardada;
        x.ProfesorElegido = x.ProfesorGuardado;
      });
      // QuitarColocados has taken off everything the node's subtree placed,
      // and the rings it displaced come back where they stood: the rings
      // placed now stood beside them then. The anchor is the one the search
      // remembers.
      ReponerAnilloDeAncla(AnclaEnBusqueda(e.sesion), e.celdaAnterior);
      DesbloquearAnillo(e.sesion);
      Repintar();
    }
    ReponerDesplazados(e.hijo);
  }
}

void DeshacerNodo(TNodoDesplazamiento* nodo) {
  QuitarColocados(nodo);
  ReponerDesplazados(nodo);
}

int Desplazar(TNodoDesplazamiento* nodo, int profundidad, int pond, int alt, int cont, int pref) {
  if (EstadoGeneracion == GenParar && SesionEnCurso != SesionInterrumpida) SesionEnCurso = SesionInterrumpida;
  int ok[EntradasNodo];
  for (int& o : ok) o = 1;
  int celdas[LongListaCeldas];
  const int memoriaLista = 2 * CeldasSemana();
  MemoriaUsada += memoriaLista;
  int lista[LongListaDesplazados];

  for (int j = 0; j < EntradasNodo; ++j) {
    TEntradaNodo& entrada = nodo->entradas[j];
    if (entrada.sesion == -1) continue;
    if (j > 0 && ok[j - 1] == 0) {
      ok[j] = 0;
      continue;
    }
    const int listadas = ListarCeldasCandidatas(entrada.sesion, celdas);
    for (int i = 0; i < listadas; ++i)
      if (celdas[i] == entrada.celdaAnterior) celdas[i] = -1;
    // The list ends where ListarCeldasCandidatas stopped (every entry after
    // it is -1); the holes made above are skipped.
    int numCeldas = 0;
    for (int i = 0; i < listadas; ++i)
      if (celdas[i] != -1) numCeldas = i + 1;
    bool colocada = false;
    for (int i = 0; i < numCeldas && EstadoGeneracion == GenEnMarcha && !colocada; ++i) {
      const int celda = celdas[i];
      if (celda == -1) continue;
      // At the last level a cell is of use only when nothing must leave.
      int v = EvaluarCelda(entrada.sesion, celda, pond, alt, cont, pref, lista, profundidad == 0);
      if (v >= 1 && v <= MaxDesplazados) {
        bool enArbol = false;
        for (int k = 0; k < LongListaDesplazados && lista[k] != -1 && !enArbol; ++k) enArbol = AnilloEnArbol(lista[k]);
        EncontradoEnArbol = enArbol ? 1 : 0;
        if (enArbol) v = CeldaImposible;
      }
      if (v > MaxDesplazados || (v > 0 && profundidad == 0) || (GenAvanzada && NumCombinaciones >= MaxCombinaciones))
        continue;
      const bool raizAvanzada = GenAvanzada && profundidad == PotenciaActual;
      if (v == 0) {
        entrada.celdaElegida = celda;
        if (raizAvanzada) {
          ColocarSesion(entrada.sesion, celda);
          if (RegistrarCombinacion) RegistrarCombinacion(RaizArbol);
          QuitarAnillo(entrada.sesion);
          continue;
        }
        ColocarSesion(entrada.sesion, celda);
        Repintar();
        BloquearAnillo(entrada.sesion);
        colocada = true;
        break;
      }
      // Displace v rings one level deeper.
      TNodoDesplazamiento* hijo = NuevoNodo(nodo);
      if (!hijo) {
        Control().MemoriaInsuficiente("EN RECURRE 2");
        MemoriaAgotada = 1;
        EstadoGeneracion = GenSaltarSesion;
        SesionEnCurso = SesionInterrumpida;
        continue;
      }
      entrada.hijo = hijo;
      for (int k = 0; k < EntradasNodo && k < v; ++k) hijo->entradas[k].sesion = lista[k];
      if (ArbolMarcado()) MarcarNodo(hijo, 1, false);
      for (TEntradaNodo& h : hijo->entradas) {
        if (h.sesion == -1) continue;
        h.celdaAnterior = QuitarAnillo(h.sesion);
        Repintar();
        ParaMiembros(h.sesion, [](int, TSesion& x) {
          x.AulaGuardada = x.AulaElegida;
          x.ProfesorGuardado = x.ProfesorElegido;
        });
      }
      ColocarSesion(entrada.sesion, celda);
      Repintar();
      BloquearAnillo(entrada.sesion);
      entrada.celdaElegida = celda;
      int r = Desplazar(hijo, profundidad - 1, pond, alt, cont, pref);
      if (raizAvanzada && r == 1) {
        if (RegistrarCombinacion) RegistrarCombinacion(nodo);
        r = 0;
      }
      if (r == 1) {
        colocada = true;
        break;
      }
      QuitarAnillo(entrada.sesion);
      DesbloquearAnillo(entrada.sesion);
      Repintar();
      DeshacerNodo(hijo);
      if (ArbolMarcado()) MarcarNodo(hijo, -1, true);
      LiberarNodo(hijo);
      entrada.hijo = nullptr;
      entrada.celdaElegida = -1;
    }
    ok[j] = colocada ? 1 : 0;
  }
  MemoriaUsada -= memoriaLista;
  for (int o : ok)
    if (!o) return 0;
  return 1;
}

int ColocarAnilloSegunModo(int s, int celdaAnterior) {
  if (GenAvanzada && ColocarAnilloAvanzado) return ColocarAnilloAvanzado(s, celdaAnterior);
  return ColocarAnilloNormal(s, celdaAnterior);
}

int BuscarConPotencia(int s, int celdaAnterior, int p, int pond, int alt, int cont, int pref) {
  // The locks of earlier tries belong to their searches: this one starts
  // with none (EmpezarBusquedaAnillos below).
  LimpiarAulasDelAnillo(s);
  TNodoDesplazamiento* raiz = NuevoNodo(nullptr);
  if (!raiz) {
    Control().MemoriaInsuficiente("EN COLOCA 2");
    MemoriaAgotada = 1;
    EstadoGeneracion = GenParar;
    SesionEnCurso = SesionInterrumpida;
    return SinMemoriaRaiz;
  }
  const int ancla = BuscarPrimerMiembro(s);
  if (ancla < 0) {
    LiberarNodo(raiz);
    return SinAncla;
  }
  raiz->entradas[0].sesion = ancla;
  raiz->entradas[0].celdaAnterior = celdaAnterior;
  PotenciaActual = static_cast<uint8_t>(p);
  RaizArbol = raiz;
  RaizMarcada = raiz;
  // A new mark for the line grids and rings of this search.
  EmpezarBusquedaAnillos();
  MarcarNodo(raiz, 1, false);
  const int r = Desplazar(raiz, p, pond, alt, cont, pref);
  MarcarNodo(raiz, -1, true);
  RaizMarcada = nullptr;
  TerminarBusquedaAnillos();
  RaizArbol = nullptr;
  LiberarNodo(raiz);
  return r;
}

int ColocarAnilloNormal(int s, int celdaAnterior) {
  bool colocada = false;
  for (int pond = PonderacionMax; pond >= PonderacionMin && !colocada; --pond)
    for (int alt = AlternanciaMax; alt >= AlternanciaMin && !colocada; --alt)
      for (int cont = ContiguidadMax; cont >= ContiguidadMin && !colocada; --cont)
        for (int pref = PreferenciasMax; pref >= PreferenciasMin && !colocada; --pref)
          for (int minimo = MinSesionesProf; minimo >= 0 && !colocada; --minimo)
            for (int p = 0; p < Potencia && !colocada; ++p) {
              MinSesionesActual = static_cast<uint8_t>(minimo);
              Control().MostrarNiveles(p + 1, pond, alt, cont, pref);
              const int r = BuscarConPotencia(s, celdaAnterior, p, pond, alt, cont, pref);
              if (r < 0) return 0;
              if (r == 1) colocada = true;
              // A stop or skip request ends the remaining tries at once.
              if (EstadoGeneracion != GenEnMarcha) goto fin;
            }
fin:
  return colocada || SesionEnCurso <= SesionInterrumpida ? 1 : 0;
}

}  // namespace generation
