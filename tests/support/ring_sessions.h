#pragma once
// Sessions of the small schools, built directly for placement tests.
//
// Session creation proper belongs to the line-ordering step; these helpers
// append records to Sesiones following the ring rules of the model, so that
// placement, comparison and editing can be tested before it exists:
// - outside connections, each SESI entry of a line becomes one ring of one
//   record per time unit (ordinals 0, 1, ..., NumPartes members, a shared
//   multi-hour id when it has several, the first record pointing to the last
//   and each later one to the one before);
// - a connection block becomes one ring of rows x columns records, created
//   column by column and row by row, with placeholders (line SinValor) for
//   empty cells, and the connection's grid is allocated to match.
// Every record starts unplaced with the chosen and reassigned fields SinValor.

#include <vector>

namespace testsupport {

// Appends the rings of one line outside connections; returns the first
// record of each ring. UltimaSesion and HaySolucion follow.
std::vector<int> AddLineSessions(int linea);
// AddLineSessions for every line in order; returns all ring starts.
std::vector<int> AddSessionsForLines(const std::vector<int>& lineas);

// A connection grid: celdas[row][column] is the line of that cell (SinValor
// for an empty cell); every cell is one time unit. bloques[column] is the
// block number of each column (consecutive columns with the same number form
// one block). Allocates Conexiones[conexion]'s grid (rows + summary row) and
// appends one ring per block; returns the first record of each block ring.
std::vector<int> AddConnectionBlocks(int conexion, const std::vector<std::vector<int>>& celdas,
                                     const std::vector<int>& bloques, bool flexible = false);

}  // namespace testsupport
