// Further arrangements of a flexible connection: rotating rows of its grid
// over the columns that are not pinned by a placed session.

#include <algorithm>
#include <vector>

#include "model/connection_conflicts.h"
#include "model/connection_layout.h"
#include "model/tables.h"

namespace model {

namespace {

TConexion* ConexionConRejilla(int k) {
  if (k < 0 || k >= MaxConexiones || !Conexiones) return nullptr;
  TConexion& cx = Conexiones[k];
  return cx.Rejilla && cx.Filas > 0 && cx.Columnas > 0 ? &cx : nullptr;
}

// 1 + the last column where some row holds a line; 0 when none does.
int AnchoOcupado(const TConexion& cx) {
  for (int c = cx.Columnas - 1; c >= 0; --c)
    for (int f = 0; f < cx.Filas; ++f)
      if (LineaDeRejilla(cx.Rejilla[f * cx.Columnas + c].Linea)) return c + 1;
  return 0;
}

// Whether the moving rows, as they stand, make a valid arrangement: no
// multi-unit session split or disordered, none wrapped around the ends, and
// no line in conflict in its column.
bool ArregloValido(const TConexion& cx, int fila, const std::vector<int>& moviles, int ancho,
                    const ConflictosConexion& conflictos) {
  auto celda = [&](int f, int c) -> const TCeldaConexion& { return cx.Rejilla[f * cx.Columnas + c]; };
  for (int c = 0; c + 1 < ancho; ++c) {
    if (!LineaDeRejilla(celda(fila, c).Linea)) continue;
    for (int f : moviles) {
      const TCeldaConexion& a = celda(f, c);
      const TCeldaConexion& b = celda(f, c + 1);
      if (!LineaDeRejilla(a.Linea) || !LineaDeRejilla(b.Linea)) continue;
      if (a.NumPartes == 1 && b.NumPartes == 1) continue;
      if (c == 0 && a.Ordinal > 0) return false;
      if (c == ancho - 2 && b.Ordinal < b.NumPartes - 1) return false;
      if (a.IdMultihora != SinValor &&
          ((b.IdMultihora == a.IdMultihora && a.Ordinal != b.Ordinal - 1) ||
           (b.IdMultihora != a.IdMultihora && a.Ordinal < a.NumPartes - 1) || a.ValorTrabajo >= 0))
        return false;
    }
  }
  for (int f : moviles)
    for (int c = 0; c < ancho; ++c) {
      const int linea = celda(f, c).Linea;
      if (LineaDeRejilla(linea) && conflictos.Hay(linea, c)) return false;
    }
  return true;
}

int RotarFila(int k, int fila, const ConflictosConexion& conflictos) {
  TConexion* cx = ConexionConRejilla(k);
  if (!cx || fila < 0 || fila >= cx->Filas) return 0;
  const int ancho = AnchoOcupado(*cx);
  auto celda = [&](int f, int c) -> TCeldaConexion& { return cx->Rejilla[f * cx->Columnas + c]; };

  std::vector<int> movibles;
  for (int c = 0; c < ancho; ++c)
    if (ColumnaMovible[c]) movibles.push_back(c);

  // Rows holding lines of the nested connection of fila's line in the same
  // movable column move with it; a row tied to one above it moves with that
  // row instead.
  std::vector<char> mueve(cx->Filas, 0);
  mueve[fila] = 1;
  for (int c : movibles) {
    const int ncon = NconDeLinea(celda(fila, c).Linea);
    if (ncon == SinValor) continue;
    for (int f = 0; f < cx->Filas; ++f) {
      if (f == fila || NconDeLinea(celda(f, c).Linea) != ncon) continue;
      if (f < fila) return ancho;
      mueve[f] = 1;
    }
  }
  std::vector<int> moviles;
  for (int f = 0; f < cx->Filas; ++f)
    if (mueve[f]) moviles.push_back(f);

  std::vector<TCeldaConexion> antes;
  for (int f : moviles)
    for (int c : movibles) antes.push_back(celda(f, c));

  for (int pasos = 1;; ++pasos) {
    for (int f : moviles) {
      if (movibles.size() < 2) break;
      const TCeldaConexion primera = celda(f, movibles.front());
      for (size_t j = 0; j + 1 < movibles.size(); ++j) celda(f, movibles[j]) = celda(f, movibles[j + 1]);
      celda(f, movibles.back()) = primera;
    }
    if (pasos == ancho) {
      // Every arrangement was tried: the rows go back to where they were.
      size_t i = 0;
      for (int f : moviles)
        for (int c : movibles) celda(f, c) = antes[i++];
      return ancho;
    }
    if (ArregloValido(*cx, fila, moviles, ancho, conflictos)) return pasos;
  }
}

}  // namespace

int RotarFilaConexion(int k, int fila) { return RotarFila(k, fila, ConflictosConexion(k)); }

int SiguienteDistribucion(int k) {
  TConexion* cx = ConexionConRejilla(k);
  if (!cx || cx->Tipo == 0) return 0;
  auto celda = [&](int f, int c) -> TCeldaConexion& { return cx->Rejilla[f * cx->Columnas + c]; };

  // Columns holding a placed session stay where they are.
  std::fill(std::begin(ColumnaMovible), std::end(ColumnaMovible), 1);
  int ancho = AnchoOcupado(*cx);
  int fijas = 0;
  for (int c = 0; c < ancho; ++c) {
    for (int f = 0; f < cx->Filas; ++f) {
      if (celda(f, c).ValorTrabajo >= 0) {
        ColumnaMovible[c] = 0;
        ++fijas;
        break;
      }
    }
  }
  ancho -= fijas;

  // An odometer over rows 1..m (row 0 never moves): each row's loop starts
  // from its stored position; the first rotation that moves a row by less
  // than the width ends the search.
  const int m = std::min(cx->Filas - 1, NumPosicionesDistribucion - 1);
  int p[NumPosicionesDistribucion + 1] = {};
  std::copy(std::begin(PosicionesDistribucion), std::end(PosicionesDistribucion), p);
  ConflictosConexion conflictos(k);
  int s = 0;
  bool fin = false;
  auto bucle = [&](auto& self, int i) -> void {
    for (p[i] = PosicionesDistribucion[i]; p[i] < ancho; ++p[i]) {
      if (i < m) {
        self(self, i + 1);
        if (fin) return;
      }
      s = RotarFila(k, i, conflictos);
      p[i] += s;
      if (i < m && p[i + 1] == ancho)
        for (int j = i + 1; j <= m; ++j) p[j] = 0;
      if (s > 0 && s < ancho) {
        fin = true;
        return;
      }
    }
  };
  if (m >= 1) bucle(bucle, 1);

  // Summary row: a column whose sessions continue into the next one shares
  // its block number.
  int bloque = 1;
  for (int c = 0; c < cx->Columnas; ++c) {
    bool continua = false;
    for (int f = 0; f < cx->Filas && !continua; ++f) {
      const TCeldaConexion& x = celda(f, c);
      continua = LineaDeRejilla(x.Linea) && x.Ordinal < x.NumPartes - 1;
    }
    celda(cx->Filas, c).Longitud = static_cast<uint8_t>(bloque);
    if (!continua) ++bloque;
  }

  for (int i = 1; i <= m; ++i) PosicionesDistribucion[i] = p[i];
  return s != 0 ? 1 : 0;
}

}  // namespace model
