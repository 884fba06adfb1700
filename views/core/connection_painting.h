#pragma once
// The drawing of a connection grid, cell by cell, as drawing operations
// (views/core/timetable_painting.h), shared by the connection layout panel
// and by the views that show the connection of a session.
//
// Each cell is filled with a brush colour, may carry a text of at most two
// characters and is joined to the next column (its rectangle widened over
// the grid line) where one block or one session goes on. The panel's grid
// has a header row and column, a block band (row 1), the connection's rows
// from row 2, the current row and the selected cell marked and placed
// sessions marked; the session grids of the views have only the block band
// (row 0) and the connection's rows from row 1, each cell only filled in the
// session editor, with its text and placed mark in the information panel.

#include "views/core/timetable_painting.h"

namespace editors {

enum class TRejillaConex {
  Panel,   // the connection layout panel
  Sesion,      // the session editor: cells only filled
  InfoSesion,  // the session information panel: with texts and placed marks
};

// What one painting of a connection grid needs to know.
struct TDibujoConexion {
  int conexion = 0;
  TRejillaConex rejilla = TRejillaConex::Panel;
  int columnasUsadas = 0;  // Panel: the header numbers columns up to this + 2
  int filaActual = -1;     // Panel: the current row of the connection
  int columnaSeleccionada = -1, filaSeleccionada = -1;  // Panel: the grid's selected cell
};

// The grid geometry of the connection layout panel in pixels: its draw grid
// (views/connection_grid.h) sizes its cells by these.
inline constexpr int AnchoColumnaConex = 14;
inline constexpr int AltoFilaConex = 14;
inline constexpr int GrosorLineaConex = 2;
inline constexpr int AltoBandaConex = 3;

// Colours used by the connection grids (0x00BBGGRR).
inline constexpr int ColorGrisConex = 0x808080;
inline constexpr int ColorRojoConex = 0x0000FF;

// Paints grid cell (columna, fila), whose rectangle is r, into salida.
void PintarCeldaConexion(const TDibujoConexion& d, int columna, int fila, const views::TRect& r,
                         views::TListaTrazos& salida);

}  // namespace editors
