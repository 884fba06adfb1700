#pragma once
// The layout of a connection over its grid of TCeldaConexion.
//
// Each column of a grid is one time unit of the week; consecutive columns
// that belong together form a block, and each block later becomes one ring
// of sessions placed as a whole. A normal connection has one row per member
// line and its rows run in parallel. A flexible connection has one row per
// level (NIVELCON): the lines of a level follow each other in their row, the
// rows run in parallel, and the order of the lines in a row is searched. A
// layout chosen earlier (read from the document or picked by the user) stays
// in force while the new layout holds the same cells, row by row, in another
// column order. Flexible connections also yield further arrangements on
// request (SiguienteDistribucion).
//
// Terms: u = 2 - MediasHoras cells per time unit; lengths are in half hours;
// a grid has NumDias x NumHoras x (MediasHoras + 1) columns and Filas + 1
// rows, the last being the summary row whose Longitud holds each column's
// block number.

#include <cstdint>
#include <vector>

#include "model/records.h"

namespace model {

// Lines per connection number (NCON and NCONFLEX share the numbers); counted
// by data preparation, at most 99 each.
extern uint8_t NumLineasConexion[MaxConexiones];
// Counts them from the lines, as data preparation does at every run (the
// count stops at the first connection that reaches the limit): that
// connection's number, or -1. The document reader counts them once it has
// committed the lines, so that the first preparation after an opening finds
// them as it leaves them (a run's state, data preparation's fixed point).
int ContarLineasConexiones();
// The last multi-hour id handed out: reset to -1 by every DistribuirConexion,
// so ids restart at 0 in each connection; session building continues it.
extern int ContadorMultihora;
// The connection whose earlier layout is not kept by the next layout
// (SinValor none); set by the data-entry frame and the layout panel around
// their call of data preparation.
extern int ConexionARedistribuir;
// Working state of SiguienteDistribucion: the columns it may move, and the
// stored position of each row (entry 0 unused). The positions keep their
// values from one call to the next, whatever connection is moved, until a
// caller sets all ten to 0.
inline constexpr int NumPosicionesDistribucion = 10;
extern int ColumnaMovible[CeldasPorCapa];
extern int PosicionesDistribucion[NumPosicionesDistribucion];

// The most lines of one level that a flexible layout lays out, and the
// highest level.
inline constexpr int MaxLineasNivel = 20;
inline constexpr int MaxNivelConexion = 20;

// An empty cell: line SinValor, length 255, ordinal and count -1, block
// offset 0, connection and multi-hour id SinValor, no working value or session.
void IniciarCeldaConexion(TCeldaConexion& celda);

// Columns of every connection grid with the current time grid.
int ColumnasConexion();

// Lays connection k out afresh over a new grid (and keeps an earlier layout
// from ConexionesCopia when it is only a reordering of the new one, unless k
// is ConexionARedistribuir). 0 when the connection has no lines, when a
// flexible connection has no usable level (every level from 1 to 20 is
// required; the connection then gets no grid), or on lack of memory; else 1.
// The earlier layout's cells that hold a member split off its block by hand
// are those ListarCeldasCortadas listed last.
int DistribuirConexion(int k);

// Lists the cells of the grids as they stand that hold a member of a normal
// connection split off its block by hand (a record marked Separada whose
// line and length its cell holds), each as one key of its grid, row and
// column, sorted; returns the list, kept until the next call. Those cells
// hold the member's own cut (AnotarCorteEnRejilla), where the lines'
// patterns lay out the whole session, and an earlier layout is the same as
// the fresh one whatever cut they hold. The list is read from the sessions,
// which data preparation does not otherwise read: it lists them before
// anything else, and a run over the same data and another list is another
// run.
const std::vector<uint32_t>& ListarCeldasCortadas();

// Every connection laid out (DistribuirConexion), as data preparation lays
// them out, with the cells ListarCeldasCortadas listed last: laid out
// afresh, a block split by hand lost its pieces at every preparation, and
// the next rebuild wrote them back. Stops where a connection could not be
// laid out for lack of memory (LineasAux released).
void DistribuirConexiones();

// The grid whose row and column a session's record holds: its flexible
// connection's when it has one, else its normal connection's (SinValor for
// neither), as session building lays the records out.
int RejillaDeSesion(const TSesion& x);

// The cut of member x of a normal connection (its ordinal and count of
// parts) written into its grid cell, where that cell holds x's line at x's
// length: how a split by hand, and a rebuild that carries such a member
// over, leave the cell. The block numbers of that grid are not written
// again here (NumerarBloquesConexion). The grid written, or SinValor.
int AnotarCorteEnRejilla(const TSesion& x);

// Numbers the blocks of connection k: block offsets of every cell and the
// block numbers in the summary row (each column's number written again, 255
// where no block has it). A block that reaches the last column gets no
// number.
void NumerarBloquesConexion(int k);

// 1 when line linea may not take column c of connection k because a line of
// another row in that column (or a member of its nested normal connection)
// shares a teacher or a room with it (or with a member of linea's nested
// connection); else 0.
int ConflictoColumnaConexion(int k, int linea, int c);

// Moves flexible connection k to its next arrangement (an odometer over the
// rows 1..9 driven by PosicionesDistribucion) and renumbers its summary row.
// 1 when some row was rotated; 0 for a normal connection or when the stored
// positions leave nothing to rotate.
int SiguienteDistribucion(int k);

// Rotates row fila of connection k (with the rows tied to it by a nested
// normal connection) to its next valid arrangement over the movable
// columns. The number of steps taken; the width of the layout when the row
// is tied to a row above it or when no arrangement is valid (the rows are
// then left as they were); 0 when fila is not a row of the grid.
int RotarFilaConexion(int k, int fila);

// The k-th arrangement of 0..n-1 (n at most 20) into salida (room for 20
// entries). k = 0 .. n! - 1 give the n! arrangements; k = n! - 1 gives
// 0, 1, ..., n - 1 and, for n >= 3, k = 0 the reverse.
void CalcularPermutacion(int n, int64_t k, uint8_t* salida);

// n! in 64-bit arithmetic (exact up to 20!); 1 for n <= 1.
int64_t Factorial(int n);

}  // namespace model
