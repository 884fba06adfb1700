#include "model/connection_layout.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>
#include <vector>

#include "model/connection_conflicts.h"
#include "model/data_preparation.h"
#include "model/ring_walk.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/kept_memory.h"
#include "services/translation.h"

namespace model {

uint8_t NumLineasConexion[MaxConexiones] = {};
int ContadorMultihora = -1;
int ConexionARedistribuir = SinValor;
int ColumnaMovible[CeldasPorCapa] = {};
int PosicionesDistribucion[NumPosicionesDistribucion] = {};

namespace {

// Entries of a parsed pattern before its terminating 0.
constexpr int MaxEntradasPatron = LongPatronAux - 1;

inline bool EsLongitud(uint8_t e) { return e != 0 && e != '(' && e != ')' && e != '.'; }

// Sum of the units (lengths div u) of the entries after desde, up to the
// next ')' (and, with hastaPunto, the next '.'); at least 1.
int SumarUnidades(const uint8_t* patron, int desde, bool hastaPunto, int u) {
  int suma = 0;
  for (int j = desde; j < MaxEntradasPatron && patron[j] != 0; ++j) {
    uint8_t e = patron[j];
    if (e == ')' || (hastaPunto && e == '.')) break;
    if (EsLongitud(e)) suma += e / u;
  }
  return std::max(suma, 1);
}

// Whether a cell's session continues from the column before.
inline bool Continua(const TCeldaConexion& c) { return LineaDeRejilla(c.Linea) && c.Ordinal >= 1; }
inline bool EsHueco(const TCeldaConexion& c) { return c.Linea == SinValor && c.Longitud == 1; }

// Two cells hold the same thing: the same line with the same length,
// ordinal and count, or no line and the same length (so a gap marker never
// stands for an empty cell). Their multi-unit ids are compared apart
// (ParejasMultihora): an id only names a session of several units. A cell
// that holds a member split off its block by hand holds that member's cut,
// which no pattern lays out: conCorte false compares it without.
bool MismaCelda(const TCeldaConexion& a, const TCeldaConexion& b, bool conCorte = true) {
  if (a.Linea != b.Linea || a.Longitud != b.Longitud) return false;
  if (!LineaDeRejilla(a.Linea) || !conCorte) return true;
  return a.Ordinal == b.Ordinal && a.NumPartes == b.NumPartes;
}

// The cells that hold a member split off its block by hand
// (DistribuirConexiones lists them), each as one key of its grid, row and
// column, sorted. Kept from one preparation to the next.
std::vector<uint32_t>& CeldasCortadas() {
  thread_local platform::Kept<std::vector<uint32_t>> celdas;
  return *celdas;
}
uint32_t ClaveCelda(int k, int fila, int columna) {
  return (static_cast<uint32_t>(k) << 16) | (static_cast<uint32_t>(fila & 0xFF) << 8) |
         static_cast<uint32_t>(columna & 0xFF);
}
bool CeldaCortada(int k, int fila, int columna) {
  const std::vector<uint32_t>& v = CeldasCortadas();
  return !v.empty() && std::binary_search(v.begin(), v.end(), ClaveCelda(k, fila, columna));
}

// A fresh grid of filas rows (the summary row included) for connection k;
// false, with the user told and LineasAux released, on lack of memory.
bool ReservarRejilla(TConexion& cx, int filas, int columnas) {
  delete[] cx.Rejilla;
  cx.Rejilla = nullptr;
  cx.Filas = cx.Columnas = 0;
  const int celdas = filas * columnas + 1;
  cx.Rejilla = new (std::nothrow) TCeldaConexion[celdas];
  if (!cx.Rejilla) {
    shell::MemoriaInsuficiente("EN ASIGNACLAV 2");
    LiberarLineasAux();
    return false;
  }
  for (int i = 0; i < celdas; ++i) IniciarCeldaConexion(cx.Rejilla[i]);
  cx.Columnas = columnas;
  return true;
}

// The running state of a pattern walk: ordinal, count, inside a group.
struct Recorrido {
  int o = 0;
  int m = 1;
  bool dentro = false;
};

// Writes one cell of a session and advances the ordinal.
void EscribirCelda(TCeldaConexion& celda, int linea, int u, Recorrido& r, int conexion) {
  celda.Linea = linea;
  celda.Longitud = static_cast<uint8_t>(u);
  celda.Ordinal = static_cast<int16_t>(r.o);
  celda.NumPartes = static_cast<int16_t>(r.m);
  celda.Conexion = static_cast<int16_t>(conexion);
  if (r.m >= 2) {
    celda.IdMultihora = static_cast<int16_t>(ContadorMultihora);
    ++r.o;
  } else {
    celda.IdMultihora = static_cast<int16_t>(SinValor);
  }
}

// Walks a line's pattern: the shared handling of lengths, '(' and ')';
// the caller handles '.' and the placing of each length.
template <typename Punto, typename Colocar>
bool RecorrerPatron(const uint8_t* patron, int u, bool sumaHastaPunto, Punto&& punto, Colocar&& colocar) {
  Recorrido r;
  for (int i = 0; i < MaxEntradasPatron && patron[i] != 0; ++i) {
    const uint8_t e = patron[i];
    if (e == '.') {
      punto(r, i);
    } else if (e == '(') {
      r.m = SumarUnidades(patron, i + 1, sumaHastaPunto, u);
      r.o = 0;
      ++ContadorMultihora;
      r.dentro = true;
    } else if (e == ')') {
      r.o = 0;
      r.m = 1;
      r.dentro = false;
    } else {
      const bool larga = e > u;
      if (larga) {
        // Inside a group a long length sets the count for itself and the
        // entries of the group that follow it.
        r.m = e / u;
        if (r.m > 1 && !r.dentro) {
          r.o = 0;
          ++ContadorMultihora;
        }
      }
      if (!colocar(r, static_cast<int>(e))) return false;
      if (larga && !r.dentro) {
        r.o = 0;
        r.m = 1;
      }
    }
  }
  return true;
}

// --- Normal connections -----------------------------------------------------

int DistribuirNormal(int k, TConexion& cx, int columnas, int u) {
  const int filas = NumLineasConexion[k];
  if (!ReservarRejilla(cx, filas + 1, columnas)) return 0;
  cx.Filas = filas;
  for (int fila = 0; fila < filas && cx.Miembros[fila] >= 0; ++fila) {
    const int linea = cx.Miembros[fila];
    const uint8_t* patron = LineasAux[linea].PatronCon;
    TCeldaConexion* celdas = cx.Rejilla + fila * columnas;
    int c = 0;
    auto punto = [&](Recorrido& r, int i) {
      if (r.dentro) {
        // A gap inside a group: the group goes on after an empty column.
        if (c < columnas) celdas[c].Longitud = 1;
        r.m = SumarUnidades(patron, i + 1, true, u);
      } else {
        r.m = 1;
      }
      r.o = 0;
      ++c;
    };
    auto colocar = [&](Recorrido& r, int e) {
      for (int t = 0; t < e && c < columnas; t += u, ++c) EscribirCelda(celdas[c], linea, u, r, k);
      return true;
    };
    RecorrerPatron(patron, u, true, punto, colocar);
  }
  return 1;
}

// --- Flexible connections ---------------------------------------------------

class DistribucionFlexible {
 public:
  DistribucionFlexible(TConexion& cx, int columnas, int u, const ConflictosConexion& conflictos)
      : cx_(cx), columnas_(columnas), u_(u), conflictos_(conflictos) {}

  // Lays the lines of one level out in row fila in the given order; the
  // number of lines that found no place (0 or 1: the attempt stops there).
  int Intentar(int fila, const std::vector<int>& lineas, const uint8_t* orden) {
    for (size_t j = 0; j < lineas.size(); ++j) {
      const int linea = lineas[orden[j]];
      LineasAux[linea].EnDistribucion = 1;
      auto punto = [](Recorrido& r, int) {
        r.o = 0;
        r.m = 1;
      };
      auto colocar = [&](Recorrido& r, int e) { return Colocar(fila, linea, e, r); };
      if (!RecorrerPatron(LineasAux[linea].PatronCon, u_, false, punto, colocar)) return 1;
    }
    return 0;
  }

  // The last column of a row holding a line; 0 when none.
  int UltimaColumna(int fila) const {
    for (int c = columnas_ - 1; c >= 0; --c)
      if (LineaDeRejilla(Celda(fila, c).Linea)) return c;
    return 0;
  }

  void VaciarFila(int fila) {
    for (int c = 0; c < columnas_; ++c) IniciarCeldaConexion(Celda(fila, c));
  }

 private:
  TCeldaConexion& Celda(int fila, int c) const { return cx_.Rejilla[fila * columnas_ + c]; }

  // Whether a row above fila holds, in column c (or in any column when c is
  // -1), a line of nested connection ncon.
  bool AnidadaArriba(int fila, int ncon, int c) const {
    for (int r = 0; r < fila; ++r) {
      for (int col = c < 0 ? 0 : c; col < (c < 0 ? columnas_ : c + 1); ++col)
        if (NconDeLinea(Celda(r, col).Linea) == ncon) return true;
    }
    return false;
  }

  // Writes the e half hours of an entry from column inicio on; false (and
  // nothing written) when one of those columns already holds a line.
  bool Escribir(int fila, int linea, int e, int inicio, Recorrido& r) {
    int fin = inicio;
    for (int t = 0; t < e && fin < columnas_; t += u_, ++fin)
      if (LineaDeRejilla(Celda(fila, fin).Linea)) return false;
    const int ncon = LineasAsig[linea].NCON;
    for (int c = inicio; c < fin; ++c) EscribirCelda(Celda(fila, c), linea, u_, r, ncon);
    return true;
  }

  // Searches row fila for the columns of one entry of length e and writes
  // it there. A nested normal connection already laid out in a row above
  // takes the columns of that connection; any other line takes free columns
  // where it has no conflict. false when no place was found.
  bool Colocar(int fila, int linea, int e, Recorrido& r) {
    const int ncon = LineasAsig[linea].NCON;
    const bool anidada = IndiceValido(ncon) && AnidadaArriba(fila, ncon, -1);
    int a = 0, inicio = 0;
    for (int c = 0; c < columnas_; ++c) {
      if (LineaDeRejilla(Celda(fila, c).Linea)) continue;
      if (anidada) {
        if (!AnidadaArriba(fila, ncon, c)) {
          a = 0;
          continue;
        }
        if (e == u_) {
          if (Escribir(fila, linea, e, c, r)) return true;
        } else if (a == 0) {
          inicio = c;
          a = u_;
        } else {
          a += u_;
          if (a == e) {
            if (Escribir(fila, linea, e, inicio, r)) return true;
            inicio = c;  // a column of the run is taken: the run starts again here
            a = u_;
          }
        }
      } else {
        if (conflictos_.Hay(linea, c)) continue;
        if (e == u_) {
          if (Escribir(fila, linea, e, c, r)) return true;
        } else if (a == 0) {
          inicio = c;
          a = u_;
        } else if (a == e) {
          if (Escribir(fila, linea, e, inicio, r)) return true;
          inicio = c;
          a = u_;
        } else {
          a += u_;
        }
      }
    }
    return false;
  }

  TConexion& cx_;
  int columnas_;
  int u_;
  const ConflictosConexion& conflictos_;
};

int DistribuirFlexible(int k, TConexion& cx, int columnas, int u) {
  int nivelMayor = -1;
  for (const int* m = cx.Miembros; *m >= 0; ++m) {
    LineasAux[*m].EnDistribucion = 0;
    nivelMayor = std::max<int>(nivelMayor, LineasAsig[*m].NIVELCON);
  }
  if (nivelMayor < 1 || nivelMayor > MaxNivelConexion) {
    delete[] cx.Rejilla;
    cx.Rejilla = nullptr;
    cx.Filas = cx.Columnas = 0;
    return 0;
  }
  if (!ReservarRejilla(cx, nivelMayor + 2, columnas)) return 0;
  // While the levels are laid out every row of the grid is seen by the
  // conflict tests; rows not yet reached are empty.
  cx.Filas = nivelMayor + 1;

  // The columns the longest level needs, and each level's lines.
  std::vector<std::vector<int>> niveles(nivelMayor + 1);
  std::vector<int> mediasNivel(MaxNivelConexion + 1, 0);
  for (const int* m = cx.Miembros; *m >= 0; ++m) {
    const int nivel = LineasAsig[*m].NIVELCON;
    if (nivel < 0) continue;
    for (const uint8_t* e = LineasAux[*m].PatronCon; e < LineasAux[*m].PatronCon + MaxEntradasPatron && *e; ++e)
      if (EsLongitud(*e)) mediasNivel[nivel] += *e;
    if (static_cast<int>(niveles[nivel].size()) < MaxLineasNivel) niveles[nivel].push_back(*m);
  }
  int ancho = 0;
  for (int medias : mediasNivel) ancho = std::max(ancho, medias / u);

  ConflictosConexion conflictos(k);
  DistribucionFlexible distribucion(cx, columnas, u, conflictos);
  int fila = 0;
  for (const std::vector<int>& lineas : niveles) {
    const int n = static_cast<int>(lineas.size());
    if (n == 0) continue;
    uint8_t orden[MaxLineasNivel];
    for (int j = 0; j < MaxLineasNivel; ++j) orden[j] = static_cast<uint8_t>(j);
    int64_t p = 0;
    int fase = 1;
    const int64_t arreglos = Factorial(n);
    // Phase 1 asks for every line within the width of the longest level,
    // phase 2 for every line laid out, phase 3 takes what an attempt laid out.
    for (;;) {
      const int fallos = distribucion.Intentar(fila, lineas, orden);
      const int ultima = distribucion.UltimaColumna(fila);
      if (columnas < ancho) fase = 3;
      if ((fase >= 3 || fallos == 0) && (fase != 1 || ultima < ancho)) break;
      for (int linea : lineas) LineasAux[linea].EnDistribucion = 0;
      distribucion.VaciarFila(fila);
      if (p < 1000 && p < arreglos - 1) {
        CalcularPermutacion(n, ++p, orden);
      } else {
        p = 0;
        CalcularPermutacion(n, 0, orden);
        ++fase;
      }
    }
    ++fila;
  }
  cx.Filas = fila;
  return 1;
}

// --- Keeping an earlier layout ----------------------------------------------

// An earlier layout as it is compared with the new one: its rows of cells
// (the summary row left out), in the unit of the grid being laid out.
struct DistribucionAnterior {
  std::vector<TCeldaConexion> celdas;
  int filas = 0, columnas = 0;
  const TCeldaConexion& Celda(int f, int c) const { return celdas[static_cast<size_t>(f * columnas + c)]; }
  TCeldaConexion& Celda(int f, int c) { return celdas[static_cast<size_t>(f * columnas + c)]; }
};

// The cells per time unit of the layout in a grid's rows: every cell of a
// line holds one unit (2 in whole hours, 1 in half hours). 0 when no cell
// holds a line; -1 when their lengths differ or are no unit.
int UnidadDeRejilla(const TConexion& cx) {
  int unidad = 0;
  for (int i = 0; i < cx.Filas * cx.Columnas; ++i) {
    const TCeldaConexion& x = cx.Rejilla[i];
    if (!LineaDeRejilla(x.Linea)) continue;
    if ((x.Longitud != 1 && x.Longitud != 2) || (unidad != 0 && x.Longitud != unidad)) return -1;
    unidad = x.Longitud;
  }
  return unidad;
}

// A whole-hour layout in half hours: each column becomes its two halves, a
// cell of a line two cells of one unit (the halves of its session's units:
// ordinals and count doubled; a session of one hour becomes one of two
// units and takes an id of its own, past the ids in use), a gap two gaps,
// an empty cell two empty cells. The half-hour records a rebuild makes of
// the old whole-hour sessions stand in those columns.
void PartirColumnas(const TConexion& copia, DistribucionAnterior& d) {
  d.filas = copia.Filas;
  d.columnas = 2 * copia.Columnas;
  d.celdas.resize(static_cast<size_t>(d.filas * d.columnas));
  int id = -1;
  for (int i = 0; i < copia.Filas * copia.Columnas; ++i)
    if (LineaDeRejilla(copia.Rejilla[i].Linea) && copia.Rejilla[i].IdMultihora != SinValor)
      id = std::max<int>(id, copia.Rejilla[i].IdMultihora);
  for (int f = 0; f < copia.Filas; ++f)
    for (int c = 0; c < copia.Columnas; ++c) {
      const TCeldaConexion& x = copia.Rejilla[f * copia.Columnas + c];
      const bool linea = LineaDeRejilla(x.Linea);
      const bool nuevaId = linea && x.NumPartes < 2;
      if (nuevaId) ++id;
      for (int mitad = 0; mitad < 2; ++mitad) {
        TCeldaConexion& y = d.Celda(f, 2 * c + mitad);
        y = x;
        y.ValorTrabajo = y.Sesion = -1;
        if (!linea) continue;
        y.Longitud = 1;
        y.Ordinal = static_cast<int16_t>(2 * x.Ordinal + mitad);
        y.NumPartes = static_cast<int16_t>(2 * x.NumPartes);
        y.DesplBloque = static_cast<int16_t>(2 * x.DesplBloque);
        if (nuevaId) y.IdMultihora = static_cast<int16_t>(id);
      }
    }
}

// A half-hour layout in whole hours: columns 2c and 2c + 1 become column c
// when, row by row, they hold the two halves of one unit of a session of
// whole hours (ordinals 2k and 2k + 1 of an even count, one id), two gaps or
// two empty cells; a session of one hour takes no id. False when a pair
// does not: such a layout has no whole-hour form.
bool JuntarColumnas(const TConexion& copia, DistribucionAnterior& d) {
  if (copia.Columnas % 2 != 0) return false;
  d.filas = copia.Filas;
  d.columnas = copia.Columnas / 2;
  d.celdas.resize(static_cast<size_t>(d.filas * d.columnas));
  for (int f = 0; f < copia.Filas; ++f)
    for (int c = 0; c < d.columnas; ++c) {
      const TCeldaConexion& a = copia.Rejilla[f * copia.Columnas + 2 * c];
      const TCeldaConexion& b = copia.Rejilla[f * copia.Columnas + 2 * c + 1];
      TCeldaConexion& y = d.Celda(f, c);
      y = a;
      y.ValorTrabajo = y.Sesion = -1;
      if (!LineaDeRejilla(a.Linea)) {
        if (b.Linea != a.Linea || b.Longitud != a.Longitud) return false;
        continue;
      }
      if (b.Linea != a.Linea || a.Ordinal % 2 != 0 || b.Ordinal != a.Ordinal + 1 || a.NumPartes % 2 != 0 ||
          b.NumPartes != a.NumPartes || b.IdMultihora != a.IdMultihora)
        return false;
      y.Longitud = 2;
      y.Ordinal = static_cast<int16_t>(a.Ordinal / 2);
      y.NumPartes = static_cast<int16_t>(a.NumPartes / 2);
      y.DesplBloque = static_cast<int16_t>(a.DesplBloque / 2);
      if (y.NumPartes < 2) y.IdMultihora = static_cast<int16_t>(SinValor);
    }
  return true;
}

// The earlier layout of a connection in unit u (cells per time unit), for
// comparing with the new one. A layout of the other unit (half-hour mode
// switched since it was laid out) goes over to this one column by column,
// as the rebuild turns the old sessions into those of the new unit. False
// when it cannot: its cells are of no one unit, or its half hours do not
// make whole hours.
bool AnteriorEnUnidad(const TConexion& copia, int u, DistribucionAnterior& d) {
  const int unidad = UnidadDeRejilla(copia);
  if (unidad == 2 && u == 1) {
    PartirColumnas(copia, d);
    return true;
  }
  if (unidad == 1 && u == 2) return JuntarColumnas(copia, d);
  if (unidad < 0) return false;
  d.filas = copia.Filas;
  d.columnas = copia.Columnas;
  d.celdas.assign(copia.Rejilla, copia.Rejilla + copia.Filas * copia.Columnas);
  return true;
}

// Whether a layout puts, in one column, lines of two rows that share a
// teacher or a room outside a nested connection of both.
bool ConChoque(const DistribucionAnterior& d) {
  for (int c = 0; c < d.columnas; ++c) {
    for (int r1 = 0; r1 < d.filas; ++r1) {
      const TLineaAsig* a = AccederLineaAsig(d.Celda(r1, c).Linea);
      if (!a) continue;
      for (int r2 = r1 + 1; r2 < d.filas; ++r2) {
        const TLineaAsig* b = AccederLineaAsig(d.Celda(r2, c).Linea);
        if (!b) continue;
        if (a->NCON != SinValor && a->NCON == b->NCON) continue;
        if ((a->IndProfesor != SinValor && a->IndProfesor == b->IndProfesor) ||
            (a->IndAula != SinValor && a->IndAula == b->IndAula))
          return true;
      }
    }
  }
  return false;
}

// The multi-unit ids of two layouts paired one to one as their cells are
// matched: an id names a session of several units, and the same sessions
// laid out in another order, or by another walk, carry other numbers. A
// cell without an id (a session of one unit) pairs only with one without.
class ParejasMultihora {
 public:
  bool Admite(int vieja, int nueva) const {
    if (vieja == SinValor || nueva == SinValor) return vieja == nueva;
    const auto v = nuevaDe_.find(vieja);
    const auto n = viejaDe_.find(nueva);
    if (v == nuevaDe_.end() && n == viejaDe_.end()) return true;
    return v != nuevaDe_.end() && n != viejaDe_.end() && v->second == nueva;
  }
  void Anotar(int vieja, int nueva) {
    if (vieja == SinValor) return;
    nuevaDe_[vieja] = nueva;
    viejaDe_[nueva] = vieja;
  }

 private:
  std::map<int, int> nuevaDe_, viejaDe_;
};

// Puts the earlier layout of connection k back when the new one holds the
// same cells, row by row, only in another column order and with other
// numbers for its sessions of several units.
void RestaurarDistribucion(int k, TConexion& cx) {
  const TConexion& copia = ConexionesCopia[k];
  if (k == ConexionARedistribuir || !copia.Rejilla || !cx.Rejilla) return;
  if (copia.Filas != cx.Filas) return;
  DistribucionAnterior anterior;
  if (!AnteriorEnUnidad(copia, 2 - MediasHoras, anterior)) return;
  // An earlier layout wider than the grid (fewer days or hours now) is cut
  // to the grid's width when nothing of it lies beyond (the structure
  // editor's deletions keep the layout the user or a run chose); one that
  // holds a cell there is dropped.
  const int columnas = std::min(anterior.columnas, cx.Columnas);
  for (int r = 0; r < anterior.filas; ++r)
    for (int c = columnas; c < anterior.columnas; ++c) {
      const TCeldaConexion& x = anterior.Celda(r, c);
      if (LineaDeRejilla(x.Linea) || EsHueco(x)) return;
    }
  if (ConChoque(anterior)) return;

  // The records stand in the earlier layout's columns when it is in the
  // unit in force; those of members split off their block by hand hold
  // their own cut.
  const bool enSuUnidad = anterior.columnas == copia.Columnas;
  ParejasMultihora ids;
  std::vector<char> tomada(columnas);
  for (int r = 0; r < cx.Filas; ++r) {
    std::fill(tomada.begin(), tomada.end(), 0);
    const TCeldaConexion* nuevas = cx.Rejilla + r * cx.Columnas;
    for (int c = 0; c < cx.Columnas; ++c) {
      int encontrada = -1;
      for (int v = 0; v < columnas && encontrada < 0; ++v) {
        const TCeldaConexion& vieja = anterior.Celda(r, v);
        if (!tomada[v] && MismaCelda(vieja, nuevas[c], !(enSuUnidad && CeldaCortada(k, r, v))) &&
            (!LineaDeRejilla(vieja.Linea) || ids.Admite(vieja.IdMultihora, nuevas[c].IdMultihora)))
          encontrada = v;
      }
      if (encontrada >= 0) {
        tomada[encontrada] = 1;
        if (LineaDeRejilla(nuevas[c].Linea))
          ids.Anotar(anterior.Celda(r, encontrada).IdMultihora, nuevas[c].IdMultihora);
      } else if (columnas == cx.Columnas || LineaDeRejilla(nuevas[c].Linea) || EsHueco(nuevas[c])) {
        // A new cell the earlier layout lacks: restoring would lose it.
        return;
      }
    }
    for (int v = 0; v < columnas; ++v)
      if (!tomada[v]) return;
  }

  const int celdas = (cx.Filas + 1) * cx.Columnas + 1;
  for (int i = 0; i < celdas; ++i) IniciarCeldaConexion(cx.Rejilla[i]);
  for (int r = 0; r < anterior.filas; ++r)
    for (int c = 0; c < columnas; ++c) cx.Rejilla[r * cx.Columnas + c] = anterior.Celda(r, c);
}

}  // namespace

int RejillaDeSesion(const TSesion& x) { return x.NConFlex != SinValor ? x.NConFlex : x.NCon; }

int AnotarCorteEnRejilla(const TSesion& x) {
  if (x.NCon == SinValor || !LineaDeSesionValida(x.Linea)) return SinValor;
  const int k = RejillaDeSesion(x);
  TCeldaConexion* celda = AccederCeldaConexion(k, x.FilaConexion, x.ColumnaConexion);
  // A record of the other unit (the half-hour switch lays the grids out in
  // the new unit before the rebuild makes the records of it) has no cell of
  // its own in this grid.
  if (!celda || celda->Linea != x.Linea || celda->Longitud != x.Longitud) return SinValor;
  celda->Ordinal = x.Ordinal;
  celda->NumPartes = x.NumPartes;
  return k;
}

const std::vector<uint32_t>& ListarCeldasCortadas() {
  std::vector<uint32_t>& cortadas = CeldasCortadas();
  cortadas.clear();
  for (int s = 0; Sesiones && Conexiones && s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!x.Separada || x.NCon == SinValor || !LineaDeSesionValida(x.Linea)) continue;
    const int k = RejillaDeSesion(x);
    if (static_cast<unsigned>(k) >= static_cast<unsigned>(MaxConexiones)) continue;
    const TConexion& cx = Conexiones[k];
    if (!cx.Rejilla || x.FilaConexion < 0 || x.ColumnaConexion < 0 || x.FilaConexion >= cx.Filas ||
        x.ColumnaConexion >= cx.Columnas)
      continue;
    const TCeldaConexion& celda = cx.Rejilla[x.FilaConexion * cx.Columnas + x.ColumnaConexion];
    if (celda.Linea == x.Linea && celda.Longitud == x.Longitud)
      cortadas.push_back(ClaveCelda(k, x.FilaConexion, x.ColumnaConexion));
  }
  std::sort(cortadas.begin(), cortadas.end());
  return cortadas;
}

void DistribuirConexiones() {
  for (int k = 0; k < MaxConexiones && LineasAux; ++k) DistribuirConexion(k);
}

void IniciarCeldaConexion(TCeldaConexion& celda) {
  celda.Linea = SinValor;
  celda.Longitud = 255;
  celda.Ordinal = -1;
  celda.NumPartes = -1;
  celda.DesplBloque = 0;
  celda.Conexion = static_cast<int16_t>(SinValor);
  celda.IdMultihora = static_cast<int16_t>(SinValor);
  celda.ValorTrabajo = -1;
  celda.Sesion = -1;
}

int ColumnasConexion() {
  return std::clamp(NumDias * NumHoras * (MediasHoras + 1), 0, static_cast<int>(CeldasPorCapa));
}

int DistribuirConexion(int k) {
  ContadorMultihora = -1;
  if (k < 0 || k >= MaxConexiones || !Conexiones || !LineasAux) return 0;
  if (NumLineasConexion[k] == 0) return 0;
  TConexion& cx = Conexiones[k];
  if (!cx.Miembros) return 0;
  const int columnas = ColumnasConexion();
  const int u = 2 - MediasHoras;
  const int hecho = cx.Tipo == 0 ? DistribuirNormal(k, cx, columnas, u) : DistribuirFlexible(k, cx, columnas, u);
  if (hecho == 0) return 0;
  RestaurarDistribucion(k, cx);
  return 1;
}

void NumerarBloquesConexion(int k) {
  if (k < 0 || k >= MaxConexiones || !Conexiones) return;
  TConexion& cx = Conexiones[k];
  if (!cx.Rejilla || cx.Filas <= 0 || cx.Columnas <= 0) return;
  auto celda = [&](int fila, int c) -> TCeldaConexion& { return cx.Rejilla[fila * cx.Columnas + c]; };
  auto algunaFila = [&](int c, auto&& condicion) {
    for (int f = 0; f < cx.Filas; ++f)
      if (condicion(celda(f, c))) return true;
    return false;
  };

  // Each column's number written again: a split by hand or a rebuild that
  // writes a cut makes other blocks of the same grid.
  for (int c = 0; c < cx.Columnas; ++c) celda(cx.Filas, c).Longitud = 255;
  int bloque = 1;
  int desde = 0;
  for (;;) {
    int inicio = desde;
    while (inicio < cx.Columnas && algunaFila(inicio, Continua)) ++inicio;
    if (inicio >= cx.Columnas) return;
    int fin = inicio + 1;
    while (fin < cx.Columnas && algunaFila(fin, [](const TCeldaConexion& x) { return EsHueco(x) || Continua(x); }))
      ++fin;
    if (fin >= cx.Columnas) return;  // the block reaching the last column gets no number

    for (int c = inicio; c < fin; ++c) {
      for (int f = 0; f < cx.Filas; ++f) {
        TCeldaConexion& x = celda(f, c);
        if (c == 0)
          x.DesplBloque = 0;
        else if (x.Ordinal == 0)
          x.DesplBloque = static_cast<int16_t>(c - inicio);
        else
          x.DesplBloque = celda(f, c - 1).DesplBloque;
      }
      if (algunaFila(c, [](const TCeldaConexion& x) { return x.Longitud != 255; }))
        celda(cx.Filas, c).Longitud = static_cast<uint8_t>(bloque);
    }
    ++bloque;
    desde = fin;
  }
}

int ConflictoColumnaConexion(int k, int linea, int c) {
  if (k < 0 || k >= MaxConexiones || !Conexiones || !Conexiones[k].Rejilla) return 0;
  return ConflictosConexion(k).Hay(linea, c) ? 1 : 0;
}

int64_t Factorial(int n) {
  int64_t f = 1;
  for (int i = 2; i <= std::min(n, 20); ++i) f *= i;
  return f;
}

void CalcularPermutacion(int n, int64_t k, uint8_t* salida) {
  if (!salida || n <= 0) return;
  n = std::min(n, MaxLineasNivel);
  if (n == 1) {
    salida[0] = 0;
    return;
  }
  if (n == 2) {
    salida[0] = k == 0 ? 0 : 1;
    salida[1] = k == 0 ? 1 : 0;
    return;
  }
  const int64_t total = Factorial(n);
  k %= total;
  if (k < 0) k += total;
  std::vector<uint8_t> libres(n);
  for (int i = 0; i < n; ++i) libres[i] = static_cast<uint8_t>(i);
  for (int i = n - 1; i >= 2; --i) {
    const int64_t f = Factorial(i);
    const auto q = static_cast<size_t>(k / f);
    k %= f;
    salida[i] = libres[q];
    libres.erase(libres.begin() + static_cast<std::ptrdiff_t>(q));
  }
  // The last two: the larger first for k = 0, the smaller first for k = 1.
  salida[0] = k == 0 ? libres[1] : libres[0];
  salida[1] = k == 0 ? libres[0] : libres[1];
}

}  // namespace model
