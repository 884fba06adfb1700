#pragma once
// The rules of the connection layout panel, without widgets: which
// connection it shows and which of its sessions are placed, the block a
// press grabs and where a drop may put it, the panel's own exchange of two
// blocks within a row of a flexible connection ("Otra combinación por
// nivel") with its memory of the arrangements already produced, the
// model's next arrangement ("Otra combinación"), laying a connection out
// afresh and fixing a flexible arrangement.
//
// Grid positions. The panel's draw grid has a header column and, for each
// used column of the connection, one grid column (grid column c shows
// connection column c - 1); a flexible connection has one more, empty,
// column to drop blocks after the last one. Grid row 0 is the header row,
// row 1 the block band and rows 2 ... the connection's rows.

#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"
#include "views/core/connection_painting.h"

namespace editors {

// The blocks exchanged by one "Otra combinación por nivel" step.
inline constexpr int ElementosCombinacion = 2;
// Rows of a flexible connection (levels 0 to 20) and sequences remembered.
inline constexpr int MaxFilasCombinacion = 21;
inline constexpr int TamanoHistorialFila = 1000;

// The state of "Otra combinación por nivel" for one row.
struct TCombinacionFila {
  int columnas[ElementosCombinacion] = {0, 1};
  uint8_t permutacion[ElementosCombinacion] = {0, 1};
  int contadorPermutacion = 0;
  int contadorCombinacion = 0;
  int numPermutaciones = 2;
  int numCombinaciones = 0;
};

// The panel's process-wide state; it persists between showings.
struct TEstadoDistriConex {
  int ConexionPanel = model::SinValor;  // connection shown; from 1000 on nothing is drawn
  int ColumnasUsadas = 0;
  int Filas = 0;
  int FilaConexActual = 0;
  int ColumnaAgarrada = -1;  // first column of the grabbed block, -1 none
  int AnchoAgarrado = 1;
  TCombinacionFila Combinacion[MaxFilasCombinacion];
  // Line sequences of the current row already produced: TamanoHistorialFila
  // entries of CeldasPorCapa values (first value -1: empty entry).
  std::vector<int16_t> HistorialFila;
  int NumHistorial = 0;
  bool CombinacionesPreparadas = false;
};
extern TEstadoDistriConex DistriConex;

// Whether connection n exists with a grid, and whether it is flexible.
bool ConexionConRejilla(int n);
bool ConexionFlexible(int n);
// 1 + the highest column holding a line in any row of n's grid; 0 none.
int ContarColumnasUsadas(int n);
// Grid columns of the draw grid for the connection shown.
int ColumnasRejillaConex();

// Shows connection n: counts its columns, prepares the combination state
// of every row, remembers the current row's line sequence and writes the
// placement of every session of n into its cell.
void PrepararConexion(int n);
// Writes the placement cell and index of every session of n into its cell
// of n's grid (cells without a session are marked unplaced first).
void EscribirColocaciones(int n);

// The connection column under pixel x of the draw grid (may be out of
// range: callers test it).
int ColumnaDeX(int x);
// The current row from the grid's selected row, kept within the rows.
void FijarFilaActual(int filaRejilla);

// A press on the grid at pixel x with grid row filaRejilla selected: sets
// the current row and, in a flexible connection, grabs the block under x.
void PulsarRejillaConex(int filaRejilla, int x);
// A release at pixel x: in a flexible connection with a block grabbed,
// moves it to the column under x when the rules allow. True when cells
// moved. In every case the blocks are numbered again afterwards.
bool SoltarRejillaConex(int x);
// Whether line linea may go to column c: no row has a placed session
// there, and no row but the current one has there a line with the same
// teacher or room.
bool ColumnaAdmite(int linea, int c);

// "Otra combinación": the model's next arrangement of a flexible
// connection; when there is none, the next press starts over. True when the
// grid changed.
bool OtraCombinacion();
// "Otra combinación por nivel" on the row of the selected grid row. True
// when the row changed.
bool OtraCombinacionPorNivel(int filaRejilla);

// Whether some cell of the connection shown holds a placed session (the
// placements are written first).
bool HaySesionesColocadasConex();
// Takes every placed session of the connection shown out of the timetable.
void QuitarSesionesColocadasConex();
// Lays the connection shown out afresh from its lines and rebuilds the
// sessions; its other arrangements start from the first.
void RedistribuirConexion();
// "Fijar": a flexible connection gets kind 2 when fijar, else 1; a normal
// connection is left alone.
void FijarConexion(int n, bool fijar);

// The day and hour of the session in the cell of grid (columna, fila),
// code page 1252; empty for an unplaced or absent session.
std::string TextoDiaHoraConex(int columnaRejilla, int filaRejilla);

}  // namespace editors
