#pragma once
// The connection grid that the session editor and the session information
// panel draw for a session (DGConex): which connection it is, the cells
// brought up to date with where each session of it is placed, how many
// columns it uses, and which session a cell of the drawn grid stands for.

#include <vector>

namespace views {

// The connection whose grid is drawn; 29999 (SinValor) for none.
extern int ConexionRejilla;

// The connection of session s whose grid shows it: its flexible connection,
// else its normal one, else SinValor.
int ConexionDeSesion(int s);
// Every session of s's flexible connection writes its placement cell and
// its index into its cell of that grid, and likewise every session of s's
// normal connection that belongs to no flexible one into the normal grid.
void AnotarSesionesEnRejilla(int s);
// The used columns of a connection's grid: the highest column holding a
// cell of a line, plus one; 0 when none.
int ColumnasUsadasConexion(int conexion);
// The sessions of a line in table order.
std::vector<int> SesionesDeLinea(int linea);
// The session that drawn cell (columna, fila) stands for when session s is
// shown: without a connection the columna-th session of s's line; with one,
// the session recorded in grid cell (fila - 1, columna) when that cell has
// a line with a subject (row 0, the block band, stands for none). -1 none.
int SesionDeCeldaRejilla(int s, int columna, int fila);

}  // namespace views
