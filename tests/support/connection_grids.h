#pragma once
// Connection grids as short texts, so that a test can state a whole row of a
// layout at once.

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace testsupport {

// Row fila of connection k over its first columnas columns, one character
// per column: the letter given for the cell's line, '.' for an empty cell,
// '-' for a gap marker inside a group, '?' for a line without a letter.
std::string ConnectionRow(int k, int fila, int columnas, const std::map<int, char>& letras);

// The block numbers in the summary row of connection k (255 none) over its
// first columnas columns.
std::vector<int> ConnectionBlocks(int k, int columnas);

// Every field of the first celdas cells of connection k's grid, in the
// grid's order (none when it has no grid): what a test compares to tell two
// layouts apart. The cells' raw bytes would take their padding in too,
// which an optimised build may fill with anything.
using ConnectionCell = std::tuple<int, int, int, int, int, int, int, int, int>;
std::vector<ConnectionCell> ConnectionCells(int k, int celdas);

}  // namespace testsupport
