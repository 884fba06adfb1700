/*
 * Drives the connection layout panel over one shown connection. Its index, grid size, current row
 * and drag state live in the shared DistriConex state. PrepararConexion sets that state up for a
 * connection: it counts the used columns, resets each row's pair search on flexible connections
 * and writes each session's placement into the cells. PulsarRejillaConex picks the block a press
 * grabs, and SoltarRejillaConex moves it when every destination cell is empty and admitted by
 * ColumnaAdmite. OtraCombinacionPorNivel walks a row's column pairs, exchanging windows until an
 * arrangement missing from a ring history appears.
 */
#include "editors/core/connection_layout_panel.h"

#include <algorithm>

#include "model/connection_conflicts.h"
#include "model/connection_layout.h"
#include "model/data_preparation.h"
#include "model/manual_edit.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "services/translation.h"
#include "shell/core/document_state.h"

namespace editors {

using namespace model;

// The panel's only state, reached by every function here through E().
TEstadoDistriConex DistriConex;

namespace {

TEstadoDistriConex& E() { return DistriConex; }

// A connection without a grid or columns counts as absent, so callers take null as nothing to show
// or edit.
TConexion* Conexion(int n) {
  if (n < 0 || n >= MaxConexiones || !Conexiones) return nullptr;
  TConexion& cx = Conexiones[n];
  return cx.Rejilla && cx.Columnas > 0 ? &cx : nullptr;
}

// Cell (fila, columna) of the connection shown; null outside its grid.
TCeldaConexion* Celda(int fila, int columna) {
  if (fila < 0 || columna < 0) return nullptr;
  const TConexion* cx = Conexion(E().ConexionPanel);
  if (!cx || fila >= cx->Filas) return nullptr;
  return AccederCeldaConexion(E().ConexionPanel, fila, columna);
}

bool ConLinea(const TCeldaConexion* c) { return c && LineaDeRejilla(c->Linea); }
bool Colocada(const TCeldaConexion* c) { return c && c->ValorTrabajo >= 0; }
bool Vacia(const TCeldaConexion* c) { return !ConLinea(c); }

const TLineaAsig* LineaDe(const TCeldaConexion* c) { return ConLinea(c) ? LineasAsig + c->Linea : nullptr; }

// The line of each column of a row, up to the used columns.
std::vector<int16_t> SecuenciaFila(int fila) {
  // Columns past the used ones stay -1, and a used column whose cell is missing gives SinValor.
  // Lines above SinValor are capped to it.
  std::vector<int16_t> s(CeldasPorCapa, -1);
  for (int c = 0; c < std::min(E().ColumnasUsadas, static_cast<int>(CeldasPorCapa)); ++c) {
    const TCeldaConexion* x = Celda(fila, c);
    s[c] = static_cast<int16_t>(x ? std::min(x->Linea, static_cast<int>(SinValor)) : SinValor);
  }
  return s;
}

void VaciarHistorial() {
  // The history is a flat ring of TamanoHistorialFila sequences of CeldasPorCapa entries each; -1
  // marks an unused entry.
  E().HistorialFila.assign(static_cast<size_t>(TamanoHistorialFila) * CeldasPorCapa, -1);
  E().NumHistorial = 0;
}

void GuardarEnHistorial(const std::vector<int16_t>& s) {
  if (E().HistorialFila.empty()) VaciarHistorial();
  std::copy(s.begin(), s.end(), E().HistorialFila.begin() + static_cast<ptrdiff_t>(E().NumHistorial) * CeldasPorCapa);
  // When the ring is full the index wraps to 0, so the oldest sequence is overwritten next.
  if (++E().NumHistorial >= TamanoHistorialFila) E().NumHistorial = 0;
}

// Whether the row's line sequence is one produced before.
bool CombinacionVista(int fila) {
  const std::vector<int16_t> s = SecuenciaFila(fila);
  const std::vector<int16_t>& h = E().HistorialFila;
  for (int i = 0; i < TamanoHistorialFila && !h.empty(); ++i) {
    const auto entrada = h.begin() + static_cast<ptrdiff_t>(i) * CeldasPorCapa;
    // Before the ring has wrapped, the first unused entry ends the search.
    if (*entrada == -1) break;
    if (std::equal(s.begin(), s.end(), entrada)) return true;
  }
  return false;
}

// Numbers the blocks of the connection shown afresh: the summary row is
// cleared first, so that a column a move emptied keeps no block number.
void NumerarBloques() {
  const TConexion* cx = Conexion(E().ConexionPanel);
  if (!cx) return;
  for (int c = 0; c < cx->Columnas; ++c) AccederCeldaConexion(E().ConexionPanel, cx->Filas, c)->Longitud = 255;
  NumerarBloquesConexion(E().ConexionPanel);
}

// The pair of columns after (a, b) in colex order: (0,1), (0,2), (1,2),
// (0,3) ... False when none is left below the used columns.
bool SiguientePar(TCombinacionFila& f) {
  // On exhaustion the counter is pinned at numCombinaciones, which OtraCombinacionPorNivel takes
  // as the signal to restart the row.
  int a = f.columnas[0], b = f.columnas[1];
  if (a + 1 < b) {
    ++a;
  } else {
    a = 0;
    ++b;
  }
  ++f.contadorCombinacion;
  if (b >= E().ColumnasUsadas || f.contadorCombinacion >= f.numCombinaciones) {
    f.contadorCombinacion = f.numCombinaciones;
    return false;
  }
  f.columnas[0] = a;
  f.columnas[1] = b;
  return true;
}

// Whether exchanging the two chosen cells of a row may change anything:
// each is empty or the unplaced first step of a session outside nested
// connections, and they differ in line content.
bool CombinacionUtil(int fila) {
  const TCombinacionFila& f = E().Combinacion[fila];
  const TCeldaConexion* x[2] = {Celda(fila, f.columnas[0]), Celda(fila, f.columnas[1])};
  for (const TCeldaConexion* c : x) {
    if (!c) return false;
    if (Vacia(c)) continue;
    if (Colocada(c) || c->Ordinal > 0 || NconDeLinea(c->Linea) != SinValor) return false;
  }
  const TLineaAsig* a = LineaDe(x[0]);
  const TLineaAsig* b = LineaDe(x[1]);
  // Two empty cells change nothing, and an empty and a full one always do. Two lines differ when
  // subject name, group, teacher or room differ.
  if (!a && !b) return false;
  if (!a || !b) return true;
  return a->IndNombreAsig != b->IndNombreAsig || a->IndGrupo != b->IndGrupo || a->IndProfesor != b->IndProfesor ||
         a->IndAula != b->IndAula;
}

// Advances the pair until one is useful; false when the pairs ran out.
bool AvanzarPar(int fila) {
  TCombinacionFila& f = E().Combinacion[fila];
  f.contadorPermutacion = 1;
  do {
    if (!SiguientePar(f)) return false;
  } while (!CombinacionUtil(fila));
  f.permutacion[0] = 0;
  f.permutacion[1] = 1;
  return true;
}

// Whether the window of w columns from column desde of a row holds whole
// sessions: it neither starts inside one nor ends before one's last step.
bool VentanaEntera(int fila, int desde, int w) {
  const TCeldaConexion* primera = Celda(fila, desde);
  const TCeldaConexion* ultima = Celda(fila, desde + w - 1);
  if (!primera || !ultima) return false;
  if (ConLinea(primera) && primera->Ordinal > 0) return false;
  return !(ConLinea(ultima) && ultima->Ordinal < ultima->NumPartes - 1);
}

// Exchanges the windows of the row's two chosen columns when they fit and
// their lines are admitted at their new columns. Windows that overlap, or
// that would cut a session in two, do not fit.
bool IntercambiarVentanas(int fila) {
  const TCombinacionFila& f = E().Combinacion[fila];
  const int a = f.columnas[0], b = f.columnas[1];
  int w = 1;
  // The window width is the longer session of the two cells, at least 1: a single cell against a
  // three-step session swaps three columns each way.
  for (int c : {a, b})
    if (const TCeldaConexion* x = Celda(fila, c); ConLinea(x)) w = std::max<int>(w, x->NumPartes);
  // Example: with w = 3, columns 2 and 4 overlap and are refused; columns 2 and 5 are not.
  if (std::abs(a - b) < w) return false;
  for (auto [desde, hacia] : {std::pair{a, b}, std::pair{b, a}}) {
    // ColumnaAdmite skips the current row, which is the row exchanged here. Only a placed cell, or
    // another row's shared teacher or room, can refuse a column.
    if (hacia + w > E().ColumnasUsadas || !VentanaEntera(fila, desde, w)) return false;
    for (int j = 0; j < w; ++j) {
      const TCeldaConexion* x = Celda(fila, desde + j);
      if (ConLinea(x) && !ColumnaAdmite(x->Linea, hacia + j)) return false;
    }
  }
  std::vector<TCeldaConexion> copia(static_cast<size_t>(2 * w));
  for (int j = 0; j < w; ++j) {
    copia[static_cast<size_t>(j)] = *Celda(fila, a + j);
    copia[static_cast<size_t>(w + j)] = *Celda(fila, b + j);
  }
  for (int j = 0; j < w; ++j) {
    *Celda(fila, a + j) = copia[static_cast<size_t>(w + j)];
    *Celda(fila, b + j) = copia[static_cast<size_t>(j)];
  }
  // After the exchange, each row's DesplBloque in the two chosen columns becomes the largest
  // Ordinal among the other rows of that column.
  for (int c : {a, b})
    for (int i = 0; i < E().Filas; ++i) {
      int mayor = 0;
      for (int k = 0; k < E().Filas; ++k)
        if (k != i) mayor = std::max<int>(mayor, Celda(k, c)->Ordinal);
      Celda(i, c)->DesplBloque = static_cast<int16_t>(mayor);
    }
  shell::ArchivoModificado = 1;
  return true;
}

// The next exchange of the row that gives an arrangement not seen before.
bool SiguienteCombinacionNivel(int fila) {
  TCombinacionFila& f = E().Combinacion[fila];
  for (;;) {
    // When the pair's permutations are used up the next useful pair is taken; false ends this
    // row's search.
    if (f.contadorPermutacion >= f.numPermutaciones && !AvanzarPar(fila)) return false;
    CalcularPermutacion(ElementosCombinacion, f.contadorPermutacion, f.permutacion);
    ++f.contadorPermutacion;
    if (!CombinacionUtil(fila)) continue;
    // A refused exchange, or one giving a seen arrangement, skips one more permutation. A seen
    // arrangement stays in the grid and the search continues from it.
    if (!IntercambiarVentanas(fila)) {
      ++f.contadorPermutacion;
      continue;
    }
    if (CombinacionVista(fila)) {
      ++f.contadorPermutacion;
      continue;
    }
    // A new arrangement is recorded so it is not produced again, and the blocks are renumbered for
    // it.
    GuardarEnHistorial(SecuenciaFila(fila));
    NumerarBloques();
    return true;
  }
}

}  // namespace

bool ConexionConRejilla(int n) { return Conexion(n) != nullptr; }

bool ConexionFlexible(int n) {
  return n >= 0 && n < MaxConexiones && Conexiones && Conexiones[n].Tipo != 0;
}

// Scans from the right: the result is one past the rightmost column holding a line in any data
// row, and 0 for an empty or absent grid.
int ContarColumnasUsadas(int n) {
  const TConexion* cx = Conexion(n);
  if (!cx) return 0;
  for (int c = cx->Columnas - 1; c >= 0; --c)
    for (int f = 0; f < cx->Filas; ++f)
      if (LineaDeRejilla(cx->Rejilla[f * cx->Columnas + c].Linea)) return c + 1;
  return 0;
}

// Grid column c shows cell column c - 1 (see TextoDiaHoraConex). A flexible connection gets one
// more column, where SoltarRejillaConex appends a block dropped at or past the used columns.
int ColumnasRejillaConex() { return E().ColumnasUsadas + 1 + (ConexionFlexible(E().ConexionPanel) ? 1 : 0); }

void EscribirColocaciones(int n) {
  const TConexion* cx = Conexion(n);
  if (!cx) return;
  for (int f = 0; f < cx->Filas; ++f)
    for (int c = 0; c < cx->Columnas; ++c) {
      TCeldaConexion* x = AccederCeldaConexion(n, f, c);
      // Every cell is cleared first, so a cell whose session left it shows as unplaced.
      x->ValorTrabajo = -1;
      x->Sesion = -1;
    }
  for (int s = 0; s <= UltimaSesion && s < MaxSesiones; ++s) {
    const TSesion& x = Sesiones[s];
    // A session belongs here through either its flexible or its normal connection. Rows beyond the
    // grid are skipped.
    if (x.NConFlex != n && x.NCon != n) continue;
    if (x.FilaConexion >= cx->Filas) continue;
    if (TCeldaConexion* c = AccederCeldaConexion(n, x.FilaConexion, x.ColumnaConexion)) {
      c->ValorTrabajo = x.Celda;
      c->Sesion = s;
    }
  }
}

void PrepararConexion(int n) {
  TEstadoDistriConex& e = E();
  e.ConexionPanel = n;
  // Outside 0..999 only the index is stored; the rest of the state keeps its old values.
  if (n < 0 || n >= 1000) return;
  e.ColumnasUsadas = ContarColumnasUsadas(n);
  const TConexion* cx = Conexion(n);
  e.Filas = cx ? cx->Filas : 0;
  if (ConexionFlexible(n))
    for (TCombinacionFila& f : e.Combinacion) {
      f = TCombinacionFila{};
      // Every row's search restarts with the number of column pairs, u(u-1)/2: 5 used columns give
      // 10.
      f.numCombinaciones = e.ColumnasUsadas * (e.ColumnasUsadas - 1) / 2;
    }
  e.ColumnaAgarrada = -1;
  // The current row is kept within the rows, so that the placements are
  // always written for the connection shown.
  if (e.FilaConexActual >= e.Filas || e.FilaConexActual < 0) e.FilaConexActual = 0;
  // With no rows it returns before the history, the placements and the prepared flag are touched.
  if (e.FilaConexActual >= e.Filas) return;
  VaciarHistorial();
  GuardarEnHistorial(SecuenciaFila(e.FilaConexActual));
  EscribirColocaciones(n);
  e.CombinacionesPreparadas = true;
}

// Example with a column width of 40 and a line of 1: x from 42 to 82 is column 0, and 83 starts
// column 1.
int ColumnaDeX(int x) {
  // Integer division truncates towards zero, as the grid's own hit test.
  return (x - AnchoColumnaConex - 2 * GrosorLineaConex) / (AnchoColumnaConex + GrosorLineaConex);
}

void FijarFilaActual(int filaRejilla) {
  // Grid row 2 is data row 0. The result is clamped to the data rows, or 0 when there are none.
  E().FilaConexActual = std::clamp(filaRejilla - 2, 0, std::max(E().Filas - 1, 0));
}

void PulsarRejillaConex(int filaRejilla, int x) {
  TEstadoDistriConex& e = E();
  e.ColumnaAgarrada = -1;
  if (e.ConexionPanel >= 1000) return;
  e.ColumnasUsadas = ContarColumnasUsadas(e.ConexionPanel);
  FijarFilaActual(filaRejilla);
  if (!ConexionFlexible(e.ConexionPanel)) return;
  int g = ColumnaDeX(x);
  if (g < 0 || g > e.ColumnasUsadas - 1) return;
  const int fila = e.FilaConexActual;
  const TCeldaConexion* celda = Celda(fila, g);
  if (!celda || Colocada(celda)) return;
  int ancho = 1;
  const int k = celda->Conexion;
  // A cell outside nested connections grabs its whole session. From a later step the walk goes
  // left to the first step, and the width is the step count.
  if (k == SinValor) {
    if (celda->NumPartes > 1) {
      while (g > 0 && Celda(fila, g)->Ordinal > 0) --g;
      ancho = celda->NumPartes;
    }
  } else {
    // For a nested connection k, the block spans every column where some row holds a cell of k.
    // Example: k's sessions cover columns 3 to 5, so a press in 4 grabs from 3 with width 3.
    auto algunaFila = [&](int c, auto&& condicion) {
      for (int i = 0; i < e.Filas; ++i) {
        const TCeldaConexion* y = Celda(i, c);
        if (y && y->Conexion == k && condicion(*y)) return true;
      }
      return false;
    };
    while (g > 0 && algunaFila(g, [](const TCeldaConexion& y) { return y.Ordinal > 0; })) --g;
    int fin = g;
    while (fin + 1 < e.ColumnasUsadas &&
           algunaFila(fin, [](const TCeldaConexion& y) { return y.Ordinal < y.NumPartes - 1; }))
      ++fin;
    ancho = fin - g + 1;
    // A block with any placed cell of k cannot be grabbed.
    for (int c = g; c <= fin; ++c)
      if (algunaFila(c, [](const TCeldaConexion& y) { return y.ValorTrabajo >= 0; })) return;
  }
  e.ColumnaAgarrada = g;
  e.AnchoAgarrado = ancho;
}

bool ColumnaAdmite(int linea, int c) {
  const TLineaAsig* l = LineaDeRejilla(linea) ? LineasAsig + linea : nullptr;
  // A placed cell in any row, the current one included, refuses the column. Other rows refuse it
  // when they share the line's teacher or room; an unset teacher or room never matches. An invalid
  // line is checked only for placed cells.
  for (int i = 0; i < E().Filas; ++i) {
    const TCeldaConexion* x = Celda(i, c);
    if (!x) continue;
    if (Colocada(x)) return false;
    if (i == E().FilaConexActual || !l) continue;
    const TLineaAsig* o = LineaDe(x);
    if (!o) continue;
    if ((l->IndProfesor != SinValor && o->IndProfesor == l->IndProfesor) ||
        (l->IndAula != SinValor && o->IndAula == l->IndAula))
      return false;
  }
  return true;
}

bool SoltarRejillaConex(int x) {
  TEstadoDistriConex& e = E();
  if (e.ConexionPanel > 999) return false;
  bool movido = false;
  const int g = e.ColumnaAgarrada, w = e.AnchoAgarrado, fila = e.FilaConexActual;
  // The grab is consumed before anything else, so each press allows one drop.
  e.ColumnaAgarrada = -1;
  const TCeldaConexion* agarrada = g >= 0 ? Celda(fila, g) : nullptr;
  const TConexion* cx = Conexion(e.ConexionPanel);
  if (cx && ConexionFlexible(e.ConexionPanel) && ConLinea(agarrada)) {
    int d = ColumnaDeX(x);
    const int nc = NconDeLinea(agarrada->Linea);
    // Whether a cell moves with the block: the current row's cells, or the
    // cells of the block's nested normal connection in every row. A row
    // moves when one of its cells does (the current row always).
    auto seMueve = [&](int i, const TCeldaConexion* y) {
      if (nc == SinValor) return i == fila && y != nullptr;
      return ConLinea(y) && NconDeLinea(y->Linea) == nc;
    };
    std::vector<int> filas;
    for (int i = 0; i < e.Filas; ++i) {
      bool mueve = i == fila;
      for (int j = 0; j < w && !mueve; ++j) mueve = seMueve(i, Celda(i, g + j));
      if (mueve) filas.push_back(i);
    }
    // A drop on the grabbed column, left of the grid, or of a placed block moves nothing. A drop
    // at or past the used columns appends the block right after them.
    bool posible = d >= 0 && d != g && !Colocada(agarrada);
    if (posible && d < e.ColumnasUsadas) {
      for (int i : filas)
        for (int j = 0; j < w && posible; ++j) {
          const TCeldaConexion* destino = Celda(i, d + j);
          const TCeldaConexion* origen = Celda(i, g + j);
          // Within the used columns, every destination cell of a moving row must be empty, and
          // each moving line must be admitted there.
          if (!destino || !Vacia(destino)) posible = false;
          else if (seMueve(i, origen) && ConLinea(origen) && !ColumnaAdmite(origen->Linea, d + j))
            posible = false;
        }
    } else if (posible) {
      d = e.ColumnasUsadas;
    }
    if (posible && d + w > cx->Columnas) posible = false;
    if (posible) {
      for (int i : filas) {
        std::vector<TCeldaConexion> bloque(static_cast<size_t>(w));
        std::vector<bool> mueve(static_cast<size_t>(w), false);
        for (int j = 0; j < w; ++j) {
          // Cells are lifted out and their origins reset before any is written, so a destination
          // overlapping the origin receives the moved contents.
          TCeldaConexion* origen = Celda(i, g + j);
          if (!seMueve(i, origen)) continue;
          bloque[static_cast<size_t>(j)] = *origen;
          mueve[static_cast<size_t>(j)] = true;
          IniciarCeldaConexion(*origen);
        }
        for (int j = 0; j < w; ++j)
          if (mueve[static_cast<size_t>(j)]) *Celda(i, d + j) = bloque[static_cast<size_t>(j)];
      }
      movido = true;
      shell::ArchivoModificado = 1;
    }
  }
  // Moved or not, the columns are recounted and the blocks renumbered. The level search is marked
  // unprepared so the next OtraCombinacionPorNivel rebuilds it.
  e.ColumnasUsadas = ContarColumnasUsadas(e.ConexionPanel);
  NumerarBloques();
  e.CombinacionesPreparadas = false;
  return movido;
}

bool OtraCombinacion() {
  TEstadoDistriConex& e = E();
  if (e.ConexionPanel == SinValor || e.ConexionPanel >= 1000) return false;
  const bool otra = SiguienteDistribucion(e.ConexionPanel) != 0;
  if (otra)
    shell::ArchivoModificado = 1;
  else
    std::fill(std::begin(PosicionesDistribucion), std::end(PosicionesDistribucion), 0);
  e.CombinacionesPreparadas = false;
  return otra;
}

bool OtraCombinacionPorNivel(int filaRejilla) {
  TEstadoDistriConex& e = E();
  if (e.ConexionPanel >= 1000 || !ConexionFlexible(e.ConexionPanel)) return false;
  if (!e.CombinacionesPreparadas) PrepararConexion(e.ConexionPanel);
  if (e.Filas <= 0) return false;
  FijarFilaActual(filaRejilla);
  const int fila = e.FilaConexActual;
  // Rows past MaxFilasCombinacion have no search state and get no combinations.
  if (fila >= MaxFilasCombinacion) return false;
  TCombinacionFila& f = e.Combinacion[fila];
  // An exhausted row restarts from its first pair with a history holding only its present
  // sequence, so repeated calls cycle through the arrangements again.
  if (f.contadorCombinacion >= f.numCombinaciones) {
    f = TCombinacionFila{};
    f.numCombinaciones = e.ColumnasUsadas * (e.ColumnasUsadas - 1) / 2;
    VaciarHistorial();
    GuardarEnHistorial(SecuenciaFila(fila));
  }
  if (++f.contadorPermutacion >= f.numPermutaciones && !AvanzarPar(fila)) return false;
  return SiguienteCombinacionNivel(fila);
}

bool HaySesionesColocadasConex() {
  const int n = E().ConexionPanel;
  const TConexion* cx = Conexion(n);
  if (!cx) return false;
  // The placements are rewritten first, so the answer follows the current sessions rather than
  // stale cell values.
  EscribirColocaciones(n);
  for (int f = 0; f < cx->Filas; ++f)
    for (int c = 0; c < cx->Columnas; ++c)
      if (Colocada(AccederCeldaConexion(n, f, c))) return true;
  return false;
}

void QuitarSesionesColocadasConex() {
  const int n = E().ConexionPanel;
  const TConexion* cx = Conexion(n);
  if (!cx) return;
  for (int f = 0; f < cx->Filas; ++f)
    for (int c = 0; c < cx->Columnas; ++c) {
      TCeldaConexion* x = AccederCeldaConexion(n, f, c);
      if (x->ValorTrabajo >= 0 && x->Sesion >= 0 && x->Sesion <= UltimaSesion) {
        // The ring may have gone already with an earlier cell.
        if (Sesiones[x->Sesion].Celda >= 0) QuitarSesion(x->Sesion);
        x->ValorTrabajo = -1;
      }
    }
  model::RecontarUsosAsigProf();
}

void RedistribuirConexion() {
  TEstadoDistriConex& e = E();
  std::fill(std::begin(PosicionesDistribucion), std::end(PosicionesDistribucion), 0);
  // ConexionARedistribuir names the panel's connection only while the data are prepared and the
  // sessions regenerated; afterwards it is SinValor again.
  ConexionARedistribuir = e.ConexionPanel;
  PrepararDatos();
  RegenerarSesiones();
  PrepararConexion(e.ConexionPanel);
  ConexionARedistribuir = SinValor;
  e.CombinacionesPreparadas = false;
  shell::ArchivoModificado = 1;
}

void FijarConexion(int n, bool fijar) {
  if (!ConexionFlexible(n)) return;
  // fijar gives type 2, otherwise 1. The file is marked modified only when the type changes.
  const int tipo = fijar ? 2 : 1;
  if (Conexiones[n].Tipo != tipo) shell::ArchivoModificado = 1;
  Conexiones[n].Tipo = tipo;
}

std::string TextoDiaHoraConex(int columnaRejilla, int filaRejilla) {
  const TCeldaConexion* x = Celda(filaRejilla - 2, columnaRejilla - 1);
  if (!x) return {};
  if (x->Sesion >= 0 && x->Sesion <= UltimaSesion && x->Sesion < MaxSesiones) {
    const TSesion& s = Sesiones[x->Sesion];
    // A session shown here through its normal connection while it also has a flexible one shows no
    // text.
    if (s.NCon == E().ConexionPanel && s.NConFlex != SinValor) return {};
  }
  if (!Colocada(x) || NumHoras <= 0) return {};
  return TextoCeldaTraducido(x->ValorTrabajo);
}

}  // namespace editors
