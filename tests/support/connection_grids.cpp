/*
 * Renders connection grids as strings or value lists that a test can compare. ConnectionRow and
 * ConnectionBlocks read column by column through AccederCeldaConexion and show a cell it does not
 * return as a space or -1. ConnectionCells reads the grid array directly.
 */
#include "support/connection_grids.h"

#include "model/tables.h"

namespace testsupport {

using namespace model;

std::string ConnectionRow(int k, int fila, int columnas, const std::map<int, char>& letras) {
  std::string texto;
  for (int c = 0; c < columnas; ++c) {
    const TCeldaConexion* celda = AccederCeldaConexion(k, fila, c);
    if (!celda) {
      texto += ' ';
    } else if (celda->Linea == SinValor) {
      // A line-less cell of length 1 is a gap marker, and any other length is an empty cell.
      texto += celda->Longitud == 1 ? '-' : '.';
    } else {
      auto it = letras.find(celda->Linea);
      texto += it == letras.end() ? '?' : it->second;
    }
  }
  return texto;
}

std::vector<int> ConnectionBlocks(int k, int columnas) {
  std::vector<int> bloques;
  for (int c = 0; c < columnas; ++c) {
    // The summary row sits at index Filas, one past the last data row.
    const TCeldaConexion* celda = AccederCeldaConexion(k, Conexiones[k].Filas, c);
    bloques.push_back(celda ? celda->Longitud : -1);
  }
  return bloques;
}

std::vector<ConnectionCell> ConnectionCells(int k, int celdas) {
  std::vector<ConnectionCell> v;
  const TCeldaConexion* rejilla = Conexiones[k].Rejilla;
  if (!rejilla) return v;
  // celdas is not checked against the grid's size, so the caller must stay within it.
  for (int i = 0; i < celdas; ++i) {
    const TCeldaConexion& x = rejilla[i];
    v.emplace_back(x.Linea, x.Longitud, x.Ordinal, x.NumPartes, x.DesplBloque, x.Conexion, x.IdMultihora,
                   x.ValorTrabajo, x.Sesion);
  }
  return v;
}

}  // namespace testsupport
