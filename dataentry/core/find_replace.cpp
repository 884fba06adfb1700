/*
 * Tests a cell against the searched text and steps a table cursor row by row until a field
 * matches.
 */
#include "dataentry/core/find_replace.h"

#include "platform/core/codepage.h"

namespace dataentry {

bool Coincide(const std::string& celda, const std::string& buscado, const TOpcionesBuscar& o) {
  // With mayoMin both sides are upper-cased in code page 1252 before comparing.
  const std::string c = o.mayoMin ? platform::cp1252ToUpper(celda) : celda;
  const std::string b = o.mayoMin ? platform::cp1252ToUpper(buscado) : buscado;
  if (o.palabraCompleta) return c == b;
  // An empty search text never matches a part of a cell, though a whole-word search for it matches
  // an empty cell.
  return !b.empty() && c.find(b) != std::string::npos;
}

bool BuscarSiguiente(platform::DbfCursor& t, int campo, const std::string& buscado, const TOpcionesBuscar& o) {
  if (!t.isOpen() || campo < 0 || campo >= t.fieldCount()) return false;
  // Controls stay disabled for the whole walk and are re-enabled below whatever the outcome.
  t.disableControls();
  bool hallado = false;
  // A move posts or drops a pending edit, as the grid does.
  for (;;) {
    const int64_t antes = t.currentRow();
    if (o.atras)
      t.prior();
    else
      t.next();
    // Stops at either end, or when the move did not change the row, so the search cannot loop on
    // the last (first) row.
    if ((o.atras ? t.bof() : t.eof()) || t.currentRow() == antes) break;
    if (Coincide(t.text(campo), buscado, o)) {
      hallado = true;
      break;
    }
  }
  t.enableControls();
  return hallado;
}

}  // namespace dataentry
