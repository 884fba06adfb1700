#pragma once
// Find and replace over one field of a table, row by row: the search step
// and the match test of the find window, without widgets.

#include <string>

#include "platform/core/dbf_cursor.h"

namespace dataentry {

struct TOpcionesBuscar {
  bool atras = false;            // backward instead of forward
  bool palabraCompleta = false;  // the whole cell must equal the text
  bool mayoMin = true;           // upper and lower case are not told apart
};

// Whether a cell's text (code page 1252) matches the searched text. Without
// telling case apart, both are upper-cased first. A whole-word match needs
// equal texts; otherwise the text must occur in the cell, and an empty text
// matches nothing.
bool Coincide(const std::string& celda, const std::string& buscado, const TOpcionesBuscar& opciones);

// Moves from the current row to the next (or previous) one and on until a
// row's field matches; the row where the cursor stood is never tested and
// the search does not wrap. True with the cursor on the match; false with
// it on the last (first) row. The controls are frozen meanwhile.
bool BuscarSiguiente(platform::DbfCursor& tabla, int campo, const std::string& buscado,
                     const TOpcionesBuscar& opciones);

}  // namespace dataentry
