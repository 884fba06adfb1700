#include "model/rings.h"

#include <bit>
#include <cassert>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "model/ring_walk.h"
#include "model/room_candidates.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "services/document_flags.h"

namespace model {

namespace {

// The rings written since the last reading, by the member each walk of
// theirs starts from (AnotarCeldasEscritas).
struct TCeldasEscritas {
  bool anotando = false;
  int cuantos = 0;
  uint8_t anotado[MaxSesiones] = {};
  int sesiones[MaxSesiones];
};
TCeldasEscritas CeldasEscritas;

// A ring noted already is the usual case while notes are kept, so it is
// asked first; none is noted while they are not.
inline void AnotarCeldaEscrita(int s) {
  TCeldasEscritas& e = CeldasEscritas;
  if (static_cast<unsigned>(s) >= static_cast<unsigned>(MaxSesiones) || e.anotado[s] || !e.anotando) return;
  e.anotado[s] = 1;
  e.sesiones[e.cuantos++] = s;
}

// The record of a concrete entity of a table, or null for a sentinel or an
// index outside the table; enUso also asks that the record be in use.
inline TRecurso* Recurso(TRecurso* tabla, int capacidad, int i, bool enUso) {
  if (!tabla || static_cast<unsigned>(i) >= static_cast<unsigned>(capacidad)) return nullptr;
  TRecurso* r = tabla + i;
  if (!r->Ocupacion || (enUso && r->Id == SinValor)) return nullptr;
  // A record in use may be written: it gets its own occupancy first.
  if (enUso) PrepararOcupacion(r);
  return r;
}

// The first of the candidates that names a concrete entity (in use when asked).
inline TRecurso* PrimerRecurso(TRecurso* tabla, int capacidad, bool enUso, int a, int b, int c = SinValor) {
  if (TRecurso* r = Recurso(tabla, capacidad, a, enUso)) return r;
  if (TRecurso* r = Recurso(tabla, capacidad, b, enUso)) return r;
  return Recurso(tabla, capacidad, c, enUso);
}

inline TRecurso* GrupoOcupado(const TSesion& x, bool enUso) {
  return PrimerRecurso(Grupos, MaxGrupos, enUso, x.GrupoReasignado, x.Grupo);
}
inline TRecurso* ProfesorOcupado(const TSesion& x, bool enUso) {
  return PrimerRecurso(Profesores, MaxProfesores, enUso, x.ProfesorReasignado, x.Profesor, x.ProfesorElegido);
}
inline TRecurso* AulaOcupada(const TSesion& x, bool enUso) {
  return PrimerRecurso(Aulas, MaxAulas, enUso, x.AulaReasignada, x.Aula, x.AulaElegida);
}

inline int CeldasUsadas() {
  int n = NumDias * NumHoras * 2;
  return n < 0 ? 0 : (n > CeldasPorCapa ? CeldasPorCapa : n);
}

// Writes member x (session s) of a ring that the judge let in with its start
// on celda into the occupancy of its group and teacher (the layer of its
// frame) and of its room (a free layer, or the one a member of its ring of
// the same frame holds there; none where one time frame closes the room).
void EscribirCeldas(TSesion& x, int s, const AnilloConocido& anillo) {
  const int capa = x.Marco < NumMarcos ? x.Marco : -1;
  TRecurso* grupo = capa >= 0 ? GrupoOcupado(x, true) : nullptr;
  TRecurso* profesor = capa >= 0 ? ProfesorOcupado(x, true) : nullptr;
  TRecurso* aula = AulaOcupada(x, true);
  if (aula && CapacidadAula(aula->Cuadro, x.Celda, x.Longitud) == 0) aula = nullptr;
  for (int c = x.Celda; c < x.Celda + x.Longitud; ++c) {
    if (c < 0 || c >= CeldasPorCapa) continue;
    if (grupo) grupo->Ocupacion[capa * CeldasPorCapa + c] = s;
    if (profesor) profesor->Ocupacion[capa * CeldasPorCapa + c] = s;
    if (!aula) continue;
    for (int i = 0; i < NumCapasAula; ++i) {
      int& v = aula->Ocupacion[i * CeldasPorCapa + c];
      if (v == CeldaLibre || !AccederSesion(v) ||
          (anillo.Contiene(v) && (!DosMarcos || Sesiones[v].Marco == x.Marco))) {
        v = s;
        break;
      }
    }
  }
}

void EscribirMiembro(TSesion& x, int s, int celda, const AnilloConocido& anillo) {
  x.Celda = celda + (x.DesplBloque + x.Ordinal) * (2 - MediasHoras);
  EscribirCeldas(x, s, anillo);
}

// The occupancy layers already swept while one ring is taken out: the
// members of a ring mostly share their group, teacher and room, and a layer
// swept once holds no member of the ring any more.
struct CapasBarridas {
  static constexpr int Max = 16;
  const int* capas[Max];
  int n = 0;
  // True the first time a layer is seen (and remembered while there is room).
  bool Primera(const int* capa) {
    for (int i = 0; i < n; ++i)
      if (capas[i] == capa) return false;
    if (n < Max) capas[n++] = capa;
    return true;
  }
};

// The words of a row's bit set, a bit per cell.
constexpr int PalabrasFila = (CeldasPorCapa + 63) / 64;

// Sets in bits the cells where one of capas rows (a layer apart, from fila
// on) holds a value within [menor, menor + ancho], a word per 64 cells;
// whether any does. Where the processor has 256-bit vectors, a copy built
// for them takes eight cells of every row a step.
inline bool MarcarEnIntervalo(const int* fila, int capas, int celdas, int menor, unsigned ancho, uint64_t* bits) {
  uint64_t hay = 0;
  for (int w = 0; w * 64 < celdas; ++w) {
    const int fin = celdas - w * 64 < 64 ? celdas - w * 64 : 64;
    uint64_t palabra = 0;
    for (int j = 0; j < fin; ++j)
      for (int l = 0; l < capas; ++l)
        palabra |= uint64_t{static_cast<unsigned>(fila[l * CeldasPorCapa + w * 64 + j] - menor) <= ancho} << j;
    bits[w] = palabra;
    hay |= palabra;
  }
  return hay != 0;
}
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The cells of eight where (v - menor) as unsigned is at most ancho: exactly
// where min(that, ancho) is itself.
__attribute__((target("avx2"), always_inline)) inline __m256i DentroAvx2(const int* ocho, __m256i base,
                                                                          __m256i limite) {
  const __m256i d = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ocho)), base);
  return _mm256_cmpeq_epi32(_mm256_min_epu32(d, limite), d);
}
// The same for eight cells of every row, as eight bits, the first cell lowest.
__attribute__((target("avx2"), always_inline)) inline uint64_t OchoAvx2(const int* ocho, int capas, __m256i base,
                                                                         __m256i limite) {
  __m256i dentro = DentroAvx2(ocho, base, limite);
  for (int l = 1; l < capas; ++l) dentro = _mm256_or_si256(dentro, DentroAvx2(ocho + l * CeldasPorCapa, base, limite));
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(dentro)));
}
// Eight cells a step; the last step reads the rows' last eight cells, which
// may set again bits already set (the same cells, the same answer).
__attribute__((target("avx2"))) bool MarcarEnIntervaloAvx2(const int* fila, int capas, int celdas, int menor,
                                                           unsigned ancho, uint64_t* bits) {
  if (celdas < 8) return MarcarEnIntervalo(fila, capas, celdas, menor, ancho, bits);
  const __m256i base = _mm256_set1_epi32(menor);
  const __m256i limite = _mm256_set1_epi32(static_cast<int>(ancho));
  for (int w = 0; w < PalabrasFila; ++w) bits[w] = 0;
  int c = 0;
  // Steps at multiples of eight never straddle two words.
  for (; c + 8 <= celdas; c += 8) bits[c >> 6] |= OchoAvx2(fila + c, capas, base, limite) << (c & 63);
  if (c < celdas) {
    const int d = celdas - 8;
    const uint64_t m = OchoAvx2(fila + d, capas, base, limite);
    bits[d >> 6] |= m << (d & 63);
    if ((d & 63) > 56) bits[(d >> 6) + 1] |= m >> (64 - (d & 63));
  }
  uint64_t hay = 0;
  for (int w = 0; w < PalabrasFila; ++w) hay |= bits[w];
  return hay != 0;
}
const bool ConAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
#endif

// The cells where one of capas rows from fila holds a value within the
// bounds of the ring's members, as a bit set: only those may hold a member,
// and most rows hold none. Whether any does.
inline bool CeldasPosibles(const int* fila, int capas, int celdas, const AnilloConocido& anillo, uint64_t* bits) {
  if (anillo.menor < 0) return false;
  const unsigned ancho = static_cast<unsigned>(anillo.mayor - anillo.menor);
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (ConAvx2) return MarcarEnIntervaloAvx2(fila, capas, celdas, anillo.menor, ancho, bits);
#endif
  return MarcarEnIntervalo(fila, capas, celdas, anillo.menor, ancho, bits);
}

// Calls f(c) for each cell c set in bits, in increasing order.
template <class F>
inline void PorCadaCelda(const uint64_t* bits, int celdas, F&& f) {
  for (int w = 0; w * 64 < celdas; ++w)
    for (uint64_t p = bits[w]; p != 0; p &= p - 1) f(w * 64 + std::countr_zero(p));
}

// Frees the cells of layer capa of an entity that hold a member of the ring.
inline void LiberarCapa(int* ocupacion, int capa, int celdas, const AnilloConocido& anillo,
                        CapasBarridas& barridas) {
  int* fila = ocupacion + capa * CeldasPorCapa;
  if (!barridas.Primera(fila)) return;
  uint64_t posibles[PalabrasFila];
  if (!CeldasPosibles(fila, 1, celdas, anillo, posibles)) return;
  PorCadaCelda(posibles, celdas, [&](int c) {
    if (fila[c] != CeldaLibre && anillo.Contiene(fila[c])) fila[c] = CeldaLibre;
  });
}

// Frees the room cells holding a member of the ring, moving the layers
// above each freed cell down one place. Each cell's layers are a list of
// their own: the members leave it and the rest keep their order, so the
// cells are taken one by one, only those where some layer holds a value
// within the bounds of the ring's members, found in one scan of all layers.
void LiberarAula(int* ocupacion, int celdas, const AnilloConocido& anillo, CapasBarridas& barridas) {
  if (!barridas.Primera(ocupacion)) return;
  uint64_t posibles[PalabrasFila];
  if (!CeldasPosibles(ocupacion, NumCapasAula, celdas, anillo, posibles)) return;
  PorCadaCelda(posibles, celdas, [&](int c) {
    for (int i = 0; i < NumCapasAula; ++i)
      // The layer that moved down may hold a member of the ring too.
      while (ocupacion[i * CeldasPorCapa + c] != CeldaLibre && anillo.Contiene(ocupacion[i * CeldasPorCapa + c])) {
        for (int k = i; k + 1 < NumCapasAula; ++k)
          ocupacion[k * CeldasPorCapa + c] = ocupacion[(k + 1) * CeldasPorCapa + c];
        ocupacion[(NumCapasAula - 1) * CeldasPorCapa + c] = CeldaLibre;
      }
  });
}

int QuitarMiembroDeAnillo(TSesion& x, int celdaPrevia, const AnilloConocido& anillo, CapasBarridas& barridas) {
  if (celdaPrevia == -1) celdaPrevia = x.Celda;
  x.Celda = NoColocada;
  x.Estado = 0;
  const int celdas = CeldasUsadas();
  if (TRecurso* g = GrupoOcupado(x, false)) {
    LiberarCapa(g->Ocupacion, 0, celdas, anillo, barridas);
    if (x.Marco > 0 && x.Marco < NumMarcos) LiberarCapa(g->Ocupacion, x.Marco, celdas, anillo, barridas);
  }
  if (TRecurso* p = ProfesorOcupado(x, false)) {
    LiberarCapa(p->Ocupacion, 0, celdas, anillo, barridas);
    if (x.Marco > 0 && x.Marco < NumMarcos) LiberarCapa(p->Ocupacion, x.Marco, celdas, anillo, barridas);
  }
  if (TRecurso* a = AulaOcupada(x, false)) LiberarAula(a->Ocupacion, celdas, anillo, barridas);
  return celdaPrevia;
}

}  // namespace

void AnotarCeldasEscritas(bool anotar) {
  LeerCeldasEscritas([](int) {});
  CeldasEscritas.anotando = anotar;
}

void LeerCeldasEscritas(void (*f)(int s)) {
  TCeldasEscritas& e = CeldasEscritas;
  for (int k = 0; k < e.cuantos; ++k) {
    e.anotado[e.sesiones[k]] = 0;
    f(e.sesiones[k]);
  }
  e.cuantos = 0;
}

namespace {

// The sessions a room takes at a cell of each grid character: 'z' none, a
// digit that many, the other cell classes one; 9 (no bound) for any other
// character.
struct TCapacidades {
  uint8_t valor[256];
  constexpr TCapacidades() : valor() {
    for (int k = 0; k < 256; ++k) valor[k] = 9;
    valor[static_cast<unsigned char>('z')] = 0;
    for (char k : {'.', 'p', 'x', 'a', 'd', 'o', '1'}) valor[static_cast<unsigned char>(k)] = 1;
    for (char k = '2'; k <= '9'; ++k) valor[static_cast<unsigned char>(k)] = static_cast<uint8_t>(k - '0');
  }
};
constexpr TCapacidades Capacidades;

}  // namespace

int CapacidadAula(const char* cuadro, int celda, int longitud) {
  int capacidad = 9;
  if (!cuadro) return capacidad;
  for (int c = celda; c < celda + longitud; ++c) {
    if (c < 0 || c >= CeldasPorCapa) continue;
    const int valor = Capacidades.valor[static_cast<unsigned char>(cuadro[c])];
    if (valor < capacidad) capacidad = valor;
  }
  return capacidad;
}

namespace {

// Writes every member with a valid line of the ring walked in anillo (from
// its anchor) with its start on celda.
void EscribirAnillo(const AnilloConocido& anillo, int celda) {
  AnotarCeldaEscrita(anillo.origen);
  RecorrerAnillo(anillo.origen, [&](int m) {
    TSesion& x = Sesiones[m];
    if (LineaDeSesionValida(x.Linea)) EscribirMiembro(x, m, celda, anillo);
    return true;
  });
}

}  // namespace

void ColocarSesion(int s, int celda) {
  SolucionModificada = 1;
  int ancla = BuscarPrimerMiembro(s);
  if (!AccederSesion(ancla)) return;
  // The judge decides, for the whole ring at once: a ring that does not fit
  // is left unplaced, as it always was after a conflict at its anchor.
  const AnilloConocido anillo(ancla);
  if (!AnilloCabe(anillo, celda)) {
    QuitarSesion(ancla);
    return;
  }
  EscribirAnillo(anillo, celda);
}

void ReponerAnillo(int s, int celda) { ReponerAnilloDeAncla(BuscarPrimerMiembro(s), celda); }

void ReponerAnilloDeAncla(int ancla, int celda) {
  SolucionModificada = 1;
  if (!AccederSesion(ancla)) return;
  const AnilloConocido anillo(ancla);
  // The caller's promise: the occupancy is part of one in which the judge
  // let the ring in at celda.
  assert(AnilloCabe(anillo, celda));
  EscribirAnillo(anillo, celda);
}

int ColocarMiembro(TSesion& sesion, int s, int celda, bool primero) {
  if (s < 0 || s > UltimaSesion || !AccederSesion(s)) return 0;
  if (!AnilloCabe(s, celda)) {
    if (primero) QuitarSesion(s);
    return 0;
  }
  AnotarCeldaEscrita(s);
  EscribirMiembro(sesion, s, celda, AnilloConocido(s));
  return 1;
}

void OcuparCeldasMiembro(int s) {
  TSesion* x = AccederSesion(s);
  if (!x || s > UltimaSesion || x->Celda < 0 || !LineaDeSesionValida(x->Linea)) return;
  EscribirCeldas(*x, s, AnilloConocido(s));
}

int QuitarSesion(int s) {
  SolucionModificada = 1;
  if (!AccederSesion(s)) return -1;
  const AnilloConocido anillo(s);
  CapasBarridas barridas;
  int celdaPrevia = -1;
  AnotarCeldaEscrita(s);
  RecorrerAnillo(s, [&](int m) {
    TSesion& x = Sesiones[m];
    if (LineaDeSesionValida(x.Linea)) {
      int c = QuitarMiembroDeAnillo(x, -1, anillo, barridas);
      if (celdaPrevia == -1) celdaPrevia = c;
    }
    return true;
  });
  return celdaPrevia;
}

int QuitarMiembro(TSesion& sesion, int s, int celdaPrevia) {
  CapasBarridas barridas;
  AnotarCeldaEscrita(s);
  return QuitarMiembroDeAnillo(sesion, celdaPrevia, AnilloConocido(s), barridas);
}

bool AnilloEnSuSitio(int s) {
  if (!AccederSesion(s) || shell::VersionHorario < 'E') return true;
  int longitud = -1;
  bool colocado = false, suelto = false, igual = true;
  RecorrerAnillo(s, [&](int m) {
    const TSesion& x = Sesiones[m];
    if (!LineaDeSesionValida(x.Linea)) return true;
    if (longitud < 0) longitud = x.Longitud;
    igual = igual && x.Longitud == longitud;
    (x.Celda >= 0 ? colocado : suelto) = true;
    return true;
  });
  if (!colocado) return true;
  if (suelto || !igual || (longitud != 1 && longitud != 2)) return false;
  const TSesion& ancla = Sesiones[BuscarPrimerMiembro(s)];
  const int celda = ancla.Celda - (ancla.DesplBloque + ancla.Ordinal) * longitud;
  if (celda < 0) return false;
  const int dia = DiaDeCelda(celda);
  bool enSitio = true;
  RecorrerAnillo(s, [&](int m) {
    const TSesion& x = Sesiones[m];
    if (!LineaDeSesionValida(x.Linea)) return true;
    enSitio = x.Celda == celda + (x.DesplBloque + x.Ordinal) * longitud &&
              DiaDeCelda(x.Celda + longitud - 1) == dia;
    return enSitio;
  });
  return enSitio;
}

int CeldaDeAnillo(int s) { return CeldaDeAncla(BuscarPrimerMiembro(s)); }

int CeldaDeAncla(int ancla) {
  const TSesion* a = AccederSesion(ancla);
  if (!a || !LineaDeSesionValida(a->Linea) || a->Celda < 0) return -1;
  return a->Celda - (a->DesplBloque + a->Ordinal) * (2 - MediasHoras);
}

bool AnilloEntero(int s) {
  const int celda = CeldaDeAnillo(s);
  if (celda < 0) return false;
  const int u = 2 - MediasHoras;
  const int dia = DiaDeCelda(celda);
  const AnilloConocido anillo(s);
  // The occupancy of entity e of a table, nullptr when it has none that
  // counts (out of range, free or without a buffer): its cells then hold
  // the ring as far as this check goes. Looked up once per member.
  auto ocupacion = [](const TRecurso* tabla, int capacidad, int e) -> const int* {
    if (e < 0 || e >= capacidad || tabla[e].Id == SinValor || !tabla[e].Ocupacion) return nullptr;
    return tabla[e].Ocupacion;
  };
  auto tiene = [&](const int* o, int capa, int c) {
    if (!o) return true;
    const int v = o[capa * CeldasPorCapa + c];
    return v != CeldaLibre && anillo.Contiene(v);
  };
  bool entero = true;
  RecorrerAnillo(s, [&](int m) {
    const TSesion& x = Sesiones[m];
    if (!LineaDeSesionValida(x.Linea)) return true;
    if (x.Celda != celda + (x.DesplBloque + x.Ordinal) * u || x.Marco >= NumMarcos) {
      entero = false;
      return false;
    }
    const int aula = ObtenerAulaSesion(x);
    const bool conAula = aula >= 0 && aula < MaxAulas && Aulas[aula].Id != SinValor && Aulas[aula].Ocupacion &&
                         (DosMarcos || CapacidadAula(Aulas[aula].Cuadro, x.Celda, x.Longitud) > 0);
    const int* grupo = ocupacion(Grupos, MaxGrupos, ObtenerGrupoSesion(x));
    const int* profesor = ocupacion(Profesores, MaxProfesores, ObtenerProfesorSesion(x));
    const int* enAulas = conAula ? Aulas[aula].Ocupacion : nullptr;
    for (int c = x.Celda; c < x.Celda + x.Longitud && entero; ++c) {
      if (c >= CeldasPorCapa || DiaDeCelda(c) > dia) continue;
      entero = tiene(grupo, x.Marco, c) && tiene(profesor, x.Marco, c);
      bool enAula = !conAula;
      for (int k = 0; k < NumCapasAula && !enAula; ++k) enAula = tiene(enAulas, k, c);
      entero = entero && enAula;
    }
    return entero;
  });
  return entero;
}

}  // namespace model
