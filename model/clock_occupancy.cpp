#include "model/clock_occupancy.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"

namespace model {

namespace {

TSolapesFranja Solapes[NumMarcos][NumMarcos][FranjasPorMarco];
const TSolapesFranja SinSolapes{};

inline int Unidad() { return 2 - MediasHoras; }

inline int CeldasUsadas() {
  const int n = NumDias * NumHoras * 2;
  return n < 0 ? 0 : (n > CeldasPorCapa ? CeldasPorCapa : n);
}

inline bool EnRejilla(int celda) { return celda >= 0 && celda < CeldasUsadas(); }

// The cells of the unit starting at celda that lie on its day and in the
// grid. A unit is read at every one of them: a ring anchored on the second
// half of an hour (a whole-hour record on an odd cell, which damaged or
// hand-made files hold) shares only the second cell of a unit with the
// rings of that hour, and only the first of the next hour's.
inline int CeldasUnidad(int celda) {
  const int dosH = 2 * NumHoras;
  const int fin = std::min((celda / dosH + 1) * dosH, CeldasUsadas());
  return std::max(0, std::min(Unidad(), fin - celda));
}

}  // namespace

namespace detalle_ocupacion {

// Whether a and b are members of one ring. The members of one ring mostly
// follow one another, so the links are looked at before a walk.
bool MismoAnillo(int a, int b) {
  if (a == b) return true;
  if (Sesiones[a].Siguiente == b || Sesiones[b].Siguiente == a) return true;
  bool hallado = false;
  RecorrerAnillo(a, [&](int m) {
    hallado = m == b;
    return !hallado;
  });
  return hallado;
}

}  // namespace detalle_ocupacion

namespace {

using detalle_ocupacion::MismoAnillo;

// Adds v to lista[0..n) unless a member of its ring is there; cruzar says
// whether entries of other frames may already name its ring (members of one
// frame at one cell name distinct rings: placing writes a ring once there).
inline void Anadir(int* lista, int& n, int max, int v, int desdeCruce) {
  for (int i = 0; i < desdeCruce && i < n; ++i)
    if (MismoAnillo(lista[i], v)) return;
  if (n < max) lista[n++] = v;
}

// The first record among the candidates that is in its table and in use.
inline const TRecurso* EnUso(const TRecurso* tabla, int capacidad, int i) {
  if (!tabla || static_cast<unsigned>(i) >= static_cast<unsigned>(capacidad)) return nullptr;
  const TRecurso* r = tabla + i;
  return r->Id != SinValor && r->Ocupacion ? r : nullptr;
}

// A placed member that holds a cell, for the judge: in the table and placed.
inline const TSesion* Ocupante(int v) {
  const TSesion* o = AccederSesion(v);
  return o && v <= UltimaSesion && o->Celda != NoColocada ? o : nullptr;
}

}  // namespace

const TRecurso* GrupoDeMiembro(const TSesion& x) {
  if (const TRecurso* r = EnUso(Grupos, MaxGrupos, x.GrupoReasignado)) return r;
  return EnUso(Grupos, MaxGrupos, x.Grupo);
}
const TRecurso* ProfesorDeMiembro(const TSesion& x) {
  if (const TRecurso* r = EnUso(Profesores, MaxProfesores, x.ProfesorReasignado)) return r;
  if (const TRecurso* r = EnUso(Profesores, MaxProfesores, x.Profesor)) return r;
  return EnUso(Profesores, MaxProfesores, x.ProfesorElegido);
}
const TRecurso* AulaDeMiembro(const TSesion& x) {
  if (const TRecurso* r = EnUso(Aulas, MaxAulas, x.AulaReasignada)) return r;
  if (const TRecurso* r = EnUso(Aulas, MaxAulas, x.Aula)) return r;
  return EnUso(Aulas, MaxAulas, x.AulaElegida);
}

// --- The clock ------------------------------------------------------------------

namespace {

// The minutes of one cell: with one frame half an hour from the day's
// start; with two, the cell's slot in half-hour mode, else its half of the
// hour's period.
void RelojCelda(int marco, int franja, int& desde, int& hasta) {
  if (!DosMarcos || marco < 0 || marco >= NumMarcos || franja >= FranjasPorMarco) {
    desde = 30 * franja;
    hasta = desde + 30;
    return;
  }
  if (MediasHoras) {
    desde = FranjasMarco[marco][franja].MinutoInicio;
    hasta = desde + FranjasMarco[marco][franja].MinutosDuracion;
    return;
  }
  const TFranjaMarco& hora = FranjasMarco[marco][franja - franja % 2];
  const int mitad = hora.MinutosDuracion / 2;
  desde = hora.MinutoInicio + (franja % 2 ? mitad : 0);
  hasta = franja % 2 ? hora.MinutoInicio + hora.MinutosDuracion : desde + mitad;
}

TTramoReloj RelojCeldas(int marco, int celda, int longitud) {
  TTramoReloj t;
  if (!EnRejilla(celda) || longitud <= 0) return t;
  const int dosH = 2 * NumHoras;
  t.Dia = celda / dosH;
  int desde = 0, hasta = 0;
  RelojCelda(marco, celda % dosH, t.Desde, hasta);
  const int ultima = std::min(celda + longitud - 1, (t.Dia + 1) * dosH - 1);
  RelojCelda(marco, ultima % dosH, desde, t.Hasta);
  return t;
}

}  // namespace

TTramoReloj RelojUnidad(int marco, int celda) { return RelojCeldas(marco, celda, Unidad()); }

TTramoReloj RelojMiembro(const TSesion& x) {
  if (x.Celda < 0) return {};
  return RelojCeldas(x.Marco, x.Celda, std::max<int>(x.Longitud, 1));
}

const TSolapesFranja& SolapesFranja(int fa, int fb, int sa) {
  if (!DosMarcos || fa == fb || static_cast<unsigned>(fa) >= NumMarcos || static_cast<unsigned>(fb) >= NumMarcos ||
      static_cast<unsigned>(sa) >= FranjasPorMarco)
    return SinSolapes;
  return Solapes[fa][fb][sa];
}

void PrepararSolapes() {
  const int u = Unidad();
  // Slots past the day's hours have times in the tables but are no time of
  // any day.
  const int franjasDia = std::min(2 * NumHoras, static_cast<int>(FranjasPorMarco));
  for (int fa = 0; fa < NumMarcos; ++fa)
    for (int fb = 0; fb < NumMarcos; ++fb)
      for (int sa = 0; sa < FranjasPorMarco; ++sa) {
        TSolapesFranja& l = Solapes[fa][fb][sa];
        l = TSolapesFranja{};
        if (fa == fb) continue;
        int a0 = 0, a1 = 0, b0 = 0, b1 = 0, nada = 0;
        RelojCelda(fa, sa, a0, nada);
        RelojCelda(fa, std::min(sa + u - 1, FranjasPorMarco - 1), nada, a1);
        // In whole-hour mode the overlaps are kept for the hours; a unit
        // anchored on the second half of an hour meets the units that meet
        // either hour it touches, as those hours' units, read at both their
        // cells, meet it: whichever of two such rings is judged, it meets
        // the other.
        auto solapa = [&](int sb) {
          if (u == 1 || sa % 2 == 0) return SolapeFranjas[fa][fb][sa][sb] != 0;
          return SolapeFranjas[fa][fb][sa - 1][sb] != 0 ||
                 (sa + 1 < franjasDia && SolapeFranjas[fa][fb][sa + 1][sb] != 0);
        };
        // The minutes of sa that the overlapping units cover, as a sorted
        // list of spans.
        std::pair<int, int> cubiertos[FranjasPorMarco];
        int nc = 0;
        for (int sb = 0; sb < franjasDia; ++sb) {
          if (!solapa(sb)) continue;
          l.franjas[l.n++] = static_cast<uint8_t>(sb);
          RelojCelda(fb, sb, b0, nada);
          RelojCelda(fb, std::min(sb + u - 1, FranjasPorMarco - 1), nada, b1);
          cubiertos[nc++] = {b0, b1};
        }
        std::sort(cubiertos, cubiertos + nc);
        int hasta = a0;
        for (int i = 0; i < nc && hasta < a1; ++i)
          if (cubiertos[i].first <= hasta) hasta = std::max(hasta, cubiertos[i].second);
        l.cubierta = l.n > 0 && hasta >= a1;
      }
}

// --- Who is there -----------------------------------------------------------------

int OcupantesPersona(const TRecurso& r, int marco, int celda, const AnilloConocido* fuera, int* ocupantes, int max) {
  if (!r.Ocupacion || !EnRejilla(celda) || max <= 0) return 0;
  int n = 0;
  auto ver = [&](int v, int desdeCruce) {
    if (!Ocupante(v) || (fuera && fuera->Contiene(v))) return;
    Anadir(ocupantes, n, max, v, desdeCruce);
  };
  const int k = CeldasUnidad(celda);
  // A later cell of a unit mostly holds what the cell before it holds (a
  // whole-hour member writes both halves of its hour): only a value that
  // differs is looked at.
  auto verCelda = [&](const int* capa, int c, int primera, int desdeCruce) {
    if (c == primera || capa[c] != capa[c - 1]) ver(capa[c], desdeCruce);
  };
  if (!DosMarcos || static_cast<unsigned>(marco) >= NumMarcos) {
    // One frame: the unit meets the units at its own cells, in either layer.
    for (int c = celda; c < celda + k; ++c)
      for (int capa = 0; capa < NumMarcos; ++capa) verCelda(r.Ocupacion + capa * CeldasPorCapa, c, celda, n);
    return n;
  }
  const int* propia = r.Ocupacion + marco * CeldasPorCapa;
  for (int c = celda; c < celda + k; ++c) verCelda(propia, c, celda, c == celda ? 0 : n);
  const int otro = 1 - marco, dosH = 2 * NumHoras, u = Unidad();
  const int inicioDia = celda / dosH * dosH;
  const int finDia = std::min(inicioDia + dosH, CeldasUsadas());
  const int* ajena = r.Ocupacion + otro * CeldasPorCapa;
  const TSolapesFranja& l = Solapes[marco][otro][celda % dosH];
  // The lists run in rising slots; a slot past the day's last is no time of
  // this day. A ring of several units of the other frame may meet the unit
  // at two of them: it is one ring.
  for (int i = 0; i < l.n && l.franjas[i] < dosH; ++i) {
    const int c = inicioDia + l.franjas[i];
    for (int j = c; j < std::min(c + u, finDia); ++j) verCelda(ajena, j, c, n);
  }
  return n;
}

namespace {

// The rings of frame marco (any frame with one) at cell c of a room's
// layers, the ring of fuera left out, appended to lista.
inline void AnillosEnCelda(const int* ocupacion, int c, int marco, bool porMarco, const AnilloConocido* fuera,
                           int* lista, int& n, int max, int desdeCruce) {
  for (int l = 0; l < NumCapasAula; ++l) {
    const int v = ocupacion[l * CeldasPorCapa + c];
    if (v == CeldaLibre) continue;
    const TSesion* o = Ocupante(v);
    if (!o || (porMarco && o->Marco != marco) || (fuera && fuera->Contiene(v))) continue;
    Anadir(lista, n, max, v, desdeCruce);
  }
}

// Whether every layer of a room holds at cell c what it holds at c - 1: a
// later cell of a unit then brings no ring the cell before it did not.
inline bool ComoLaAnterior(const int* ocupacion, int c) {
  for (int l = 0; l < NumCapasAula; ++l)
    if (ocupacion[l * CeldasPorCapa + c] != ocupacion[l * CeldasPorCapa + c - 1]) return false;
  return true;
}

}  // namespace

int TramosAula(const TRecurso& aula, int marco, int celda, const AnilloConocido* fuera, TTramoAula* tramos, int max,
               int& propia) {
  propia = 0;
  if (!aula.Ocupacion || !EnRejilla(celda) || max <= 0) return 0;
  const int u = Unidad();
  propia = CapacidadAula(aula.Cuadro, celda, u);
  const bool dos = DosMarcos && static_cast<unsigned>(marco) < NumMarcos;
  const int k = CeldasUnidad(celda);
  TTramoAula& suyo = tramos[0];
  suyo.Capacidad = propia;
  suyo.N = 0;
  AnillosEnCelda(aula.Ocupacion, celda, marco, dos, fuera, suyo.Anillos, suyo.N, 2 * NumCapasAula, 0);
  if (!dos) {
    // One frame: cells are the clock, and each later cell of the unit is a
    // stretch of its own where a ring holds it that does not hold the
    // first (a ring anchored on the second half of an hour).
    int n = 1;
    for (int c = celda + 1; c < celda + k && n < max; ++c) {
      if (ComoLaAnterior(aula.Ocupacion, c)) continue;
      TTramoAula& t = tramos[n];
      t.Capacidad = propia;
      t.N = 0;
      AnillosEnCelda(aula.Ocupacion, c, marco, false, fuera, t.Anillos, t.N, 2 * NumCapasAula, 0);
      bool otro = false;
      for (int j = 0; j < t.N && !otro; ++j) {
        otro = true;
        for (int i = 0; i < suyo.N && otro; ++i) otro = !MismoAnillo(suyo.Anillos[i], t.Anillos[j]);
      }
      if (otro) ++n;
    }
    return n;
  }
  // With two frames the unit's own rings are those at any of its cells.
  for (int c = celda + 1; c < celda + k; ++c)
    if (!ComoLaAnterior(aula.Ocupacion, c))
      AnillosEnCelda(aula.Ocupacion, c, marco, true, fuera, suyo.Anillos, suyo.N, 2 * NumCapasAula, suyo.N);
  const int otro = 1 - marco, dosH = 2 * NumHoras;
  const int inicioDia = celda / dosH * dosH;
  const int finDia = std::min(inicioDia + dosH, CeldasUsadas());
  const TSolapesFranja& l = Solapes[marco][otro][celda % dosH];
  if (l.n == 0) return 1;
  // The unit's own rings are the first stretch's when some minutes of it
  // meet no unit of the other frame; otherwise the stretches are those of
  // the overlapping units, each starting with a copy of them.
  int n = l.cubierta ? 0 : 1;
  TTramoAula propios;
  auto copiar = [](TTramoAula& a, const TTramoAula& b) {
    a.Capacidad = b.Capacidad;
    a.N = b.N;
    std::copy_n(b.Anillos, b.N, a.Anillos);
  };
  copiar(propios, suyo);
  for (int i = 0; i < l.n && n < max && l.franjas[i] < dosH; ++i) {
    const int c = inicioDia + l.franjas[i];
    if (c >= CeldasPorCapa) continue;
    TTramoAula& t = tramos[n];
    copiar(t, propios);
    t.Capacidad = std::max(propia, CapacidadAula(aula.Cuadro, c, u));
    for (int j = c; j < std::min(c + u, finDia); ++j)
      if (j == c || !ComoLaAnterior(aula.Ocupacion, j))
        AnillosEnCelda(aula.Ocupacion, j, otro, true, fuera, t.Anillos, t.N, 2 * NumCapasAula,
                       j == c ? propios.N : t.N);
    ++n;
  }
  if (n == 0) {
    copiar(tramos[0], propios);
    n = 1;
  }
  return n;
}

namespace {

// Whether each cell of the unit of frame marco at celda has a layer of the
// room to write one more member of the ring of fuera in: a free one, or the
// one a member of its ring holds at this time (with two frames, a member of
// the other frame at this cell sits at another time and keeps its layer).
inline bool HayCapas(const TRecurso& aula, int marco, int celda, const AnilloConocido& fuera) {
  const bool dos = DosMarcos && static_cast<unsigned>(marco) < NumMarcos;
  const int u = Unidad();
  for (int c = celda; c < celda + u && c < CeldasPorCapa; ++c) {
    bool capa = false;
    for (int l = 0; l < NumCapasAula && !capa; ++l) {
      const int v = aula.Ocupacion[l * CeldasPorCapa + c];
      capa = v == CeldaLibre || !AccederSesion(v) || (fuera.Contiene(v) && (!dos || Sesiones[v].Marco == marco));
    }
    if (!capa) return false;
  }
  return true;
}

// AdmiteAula, with the stretches it judged left in tramos (n of them).
AdmisionAula Admitir(const TRecurso& aula, int marco, int celda, const AnilloConocido& fuera, TTramoAula* tramos,
                     int& n) {
  int propia = 0;
  n = TramosAula(aula, marco, celda, &fuera, tramos, MaxTramosAula, propia);
  const bool dos = DosMarcos && static_cast<unsigned>(marco) < NumMarcos;
  if (!aula.Ocupacion || !EnRejilla(celda)) return AdmisionAula::SinCapa;
  if (propia <= 0) return dos ? AdmisionAula::Cerrada : AdmisionAula::SinAula;
  for (int i = 0; i < n; ++i)
    if (tramos[i].N >= tramos[i].Capacidad) return AdmisionAula::Llena;
  return HayCapas(aula, marco, celda, fuera) ? AdmisionAula::Cabe : AdmisionAula::SinCapa;
}

// With one time frame, whether the unit at cell c takes a member whose
// group and teacher are personas and whose room is aula: what
// OcupantesPersona and Admitir answer there, read at the cells without
// lists, for AnilloCabe, which asks only whether the ring fits. Cells are
// the clock: a group or teacher is held when either of its layers holds a
// member of another ring at a cell of the unit, and the room counts the
// other rings cell by cell.
inline bool Ajeno(int v, const AnilloConocido& anillo) { return v != CeldaLibre && Ocupante(v) && !anillo.Contiene(v); }

// With one time frame, whether each cell of the unit at c holds fewer rings
// other than anillo's in the room than capacidad (one member each: placing
// writes a ring once at a cell). The stretches TramosAula lists there are
// those cells' rings, so the room is then not full for the unit.
inline bool AulaNoLlenaUnMarco(const TRecurso& aula, int c, int capacidad, const AnilloConocido& anillo) {
  const int k = CeldasUnidad(c);
  for (int j = c; j < c + k; ++j) {
    int n = 0;
    for (int l = 0; l < NumCapasAula; ++l)
      if (Ajeno(aula.Ocupacion[l * CeldasPorCapa + j], anillo) && ++n >= capacidad) return false;
  }
  return true;
}

inline bool UnidadCabeUnMarco(const TRecurso* const (&personas)[2], const TRecurso* aula, int c,
                              const AnilloConocido& anillo) {
  const int k = CeldasUnidad(c);
  for (const TRecurso* r : personas)
    if (r)
      for (int j = c; j < c + k; ++j)
        for (int capa = 0; capa < NumMarcos; ++capa)
          if (Ajeno(r->Ocupacion[capa * CeldasPorCapa + j], anillo)) return false;
  if (!aula) return true;
  const int capacidad = CapacidadAula(aula->Cuadro, c, Unidad());
  // Closed there: the ring keeps its place without the room (SinAula).
  if (capacidad <= 0) return true;
  return AulaNoLlenaUnMarco(*aula, c, capacidad, anillo) && HayCapas(*aula, 0, c, anillo);
}

}  // namespace

AdmisionAula AdmiteAula(const TRecurso& aula, int marco, int celda, const AnilloConocido& fuera, int* lleno) {
  if (lleno) *lleno = -1;
  // One time frame: a room that no cell of the unit fills is not full
  // there, and Admitir's answer needs no list of its stretches (a reading
  // asks this of every placed member).
  if (!(DosMarcos && static_cast<unsigned>(marco) < NumMarcos) && aula.Ocupacion && EnRejilla(celda)) {
    const int capacidad = CapacidadAula(aula.Cuadro, celda, Unidad());
    if (capacidad <= 0) return AdmisionAula::SinAula;
    if (AulaNoLlenaUnMarco(aula, celda, capacidad, fuera))
      return HayCapas(aula, marco, celda, fuera) ? AdmisionAula::Cabe : AdmisionAula::SinCapa;
  }
  TTramoAula tramos[MaxTramosAula];
  int n = 0;
  const AdmisionAula a = Admitir(aula, marco, celda, fuera, tramos, n);
  if (lleno) {
    *lleno = -1;
    for (int i = 0; i < n && a == AdmisionAula::Llena && *lleno < 0; ++i)
      if (tramos[i].N >= tramos[i].Capacidad && tramos[i].N > 0) *lleno = tramos[i].Anillos[0];
  }
  return a;
}

// --- Whether a ring fits ------------------------------------------------------------

namespace {

// Judges the ring walked in anillo at celda. Every ring in the way goes to
// estorban (at most max; with max 0 the judgement ends at the first thing
// that does not fit). Whether the ring fits.
bool Juzgar(const AnilloConocido& anillo, int celda, int* estorban, int max, int& n) {
  n = 0;
  const int s = anillo.origen, celdas = CeldasUsadas();
  if (!AccederSesion(s) || celda < 0 || celda >= celdas) return false;
  const int u = Unidad(), dosH = 2 * NumHoras;
  const int dia = celda / dosH;
  // One time frame and only whether the ring fits: each unit is read at
  // its cells directly, and the first that refuses ends the judgement.
  const bool directo = max == 0 && !DosMarcos;
  bool cabe = true;
  auto estorba = [&](int v) {
    cabe = false;
    if (v < 0) return;
    for (int i = 0; i < n; ++i)
      if (MismoAnillo(estorban[i], v)) return;
    if (n < max) estorban[n++] = v;
  };
  RecorrerAnillo(s, [&](int m) {
    const TSesion& x = Sesiones[m];
    if (!LineaDeSesionValida(x.Linea)) return true;
    const int inicio = celda + (x.DesplBloque + x.Ordinal) * u;
    const int longitud = std::max<int>(x.Longitud, 1);
    if (x.Marco >= NumMarcos || inicio < dia * dosH || inicio + longitud > (dia + 1) * dosH ||
        inicio + longitud > celdas) {
      cabe = false;
      return max > 0;
    }
    const TRecurso* personas[2] = {GrupoDeMiembro(x), ProfesorDeMiembro(x)};
    const TRecurso* aula = AulaDeMiembro(x);
    for (int c = inicio; c < inicio + longitud; c += u) {
      if (directo) {
        if (UnidadCabeUnMarco(personas, aula, c, anillo)) continue;
        cabe = false;
        return false;
      }
      for (const TRecurso* r : personas) {
        if (!r) continue;
        int ocupantes[2 + FranjasPorMarco];
        const int k = OcupantesPersona(*r, x.Marco, c, &anillo, ocupantes, 2 + FranjasPorMarco);
        for (int i = 0; i < k; ++i) estorba(ocupantes[i]);
        if (!cabe && max == 0) return false;
      }
      if (!aula) continue;
      TTramoAula tramos[MaxTramosAula];
      int t = 0;
      const AdmisionAula a = Admitir(*aula, x.Marco, c, anillo, tramos, t);
      if (a == AdmisionAula::Cabe || a == AdmisionAula::SinAula) continue;
      cabe = false;
      if (max == 0) return false;
      if (a == AdmisionAula::Llena)
        for (int i = 0; i < t; ++i)
          if (tramos[i].N >= tramos[i].Capacidad)
            for (int j = 0; j < tramos[i].N; ++j) estorba(tramos[i].Anillos[j]);
    }
    return true;
  });
  return cabe;
}

}  // namespace

bool AnilloCabe(int s, int celda) { return AnilloCabe(AnilloConocido(s), celda); }

bool AnilloCabe(const AnilloConocido& anillo, int celda) {
  int n = 0;
  return Juzgar(anillo, celda, nullptr, 0, n);
}

// --- What the judge last let stand ----------------------------------------------

namespace {

// Mixes 64-bit words into one fingerprint: each step (the word xored in,
// a multiply by an odd constant and a rotation that brings the high bits
// down) is one-to-one in the state and in the word, so two sequences that
// differ in one word always differ in the end.
struct MezclaJuez {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  void operator()(uint64_t v) { h = std::rotl((h ^ v) * 0xBF58476D1CE4E5B9ull, 27); }
};

inline uint64_t Par(int a, int b) {
  return static_cast<uint64_t>(static_cast<uint32_t>(a)) | static_cast<uint64_t>(static_cast<uint32_t>(b)) << 32;
}

// The fingerprint of what the judge read when it last let every placed ring
// stand (0: nothing noted).
uint64_t admitidos = 0;

}  // namespace

uint64_t HuellaJuez() {
  MezclaJuez m;
  m(Par(NumDias, NumHoras));
  m(Par(MediasHoras, DosMarcos));
  m(Par(UltimaSesion, Sesiones ? 1 : 0));
  if (DosMarcos) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(Solapes);
    uint64_t w = 0;
    for (size_t i = 0; i < sizeof Solapes; i += sizeof w) {
      std::memcpy(&w, bytes + i, std::min(sizeof w, sizeof Solapes - i));
      m(w);
    }
  }
  for (int s = 0; Sesiones && s <= UltimaSesion && s < MaxSesiones; ++s) {
    const TSesion& x = Sesiones[s];
    m(Par(x.Linea, x.Siguiente));
    m(Par(x.Celda, x.Longitud | x.Marco << 8));
    m(Par(x.DesplBloque, x.Ordinal));
    m(Par(x.Grupo, x.GrupoReasignado));
    m(Par(x.Profesor, x.ProfesorElegido));
    m(Par(x.ProfesorReasignado, x.Aula));
    m(Par(x.AulaElegida, x.AulaReasignada));
  }
  for (const auto& [tabla, max] : {std::pair{Grupos, MaxGrupos}, {Profesores, MaxProfesores}, {Aulas, MaxAulas}}) {
    if (!tabla) continue;
    for (int i = 0; i < max; ++i) {
      const TRecurso& r = tabla[i];
      const bool enUso = r.Id != SinValor && r.Ocupacion;
      m(Par(i, enUso));
      if (!enUso || tabla != Aulas) continue;
      uint64_t w = 0;
      for (size_t c = 0; c < sizeof r.Cuadro; c += sizeof w) {
        std::memcpy(&w, r.Cuadro + c, std::min(sizeof w, sizeof r.Cuadro - c));
        m(w);
      }
    }
  }
  // Never 0, which notes nothing.
  return m.h != 0 ? m.h : 1;
}

void AnotarAnillosAdmitidos() { admitidos = HuellaJuez(); }

bool AnillosAdmitidosSinCambios() { return admitidos != 0 && HuellaJuez() == admitidos; }

int AnillosQueEstorban(int s, int celda, int* estorban, int max) {
  int n = 0;
  if (max <= 0) return 0;
  Juzgar(AnilloConocido(s), celda, estorban, max, n);
  return n;
}

int AnilloQueEstorba(int s, int celda) {
  int estorba[1];
  return AnillosQueEstorban(s, celda, estorba, 1) > 0 ? estorba[0] : -1;
}

// --- A day by the clock ---------------------------------------------------------------

void OcupacionDia(const TRecurso& r, bool esAula, int dia, std::vector<TOcupacionReloj>& ocupacion) {
  ocupacion.clear();
  const int dosH = 2 * NumHoras;
  if (!r.Ocupacion || dia < 0 || dia >= NumDias || (dia + 1) * dosH > CeldasPorCapa) return;
  const int capas = esAula ? NumCapasAula : NumMarcos;
  for (int capa = 0; capa < capas; ++capa)
    for (int c = dia * dosH; c < (dia + 1) * dosH; ++c) {
      const int v = r.Ocupacion[capa * CeldasPorCapa + c];
      const TSesion* o = v == CeldaLibre ? nullptr : Ocupante(v);
      if (!o || DiaDeCelda(o->Celda) != dia) continue;
      bool visto = false;
      for (const TOcupacionReloj& e : ocupacion) visto = visto || e.Sesion == v;
      if (visto) continue;
      const TTramoReloj t = RelojMiembro(*o);
      ocupacion.push_back({v, o->Marco, o->Celda, t.Desde, t.Hasta});
    }
  std::sort(ocupacion.begin(), ocupacion.end(), [](const TOcupacionReloj& a, const TOcupacionReloj& b) {
    if (a.Desde != b.Desde) return a.Desde < b.Desde;
    if (a.Marco != b.Marco) return a.Marco < b.Marco;
    return a.Celda < b.Celda;
  });
}

}  // namespace model
