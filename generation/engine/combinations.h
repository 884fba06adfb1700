#pragma once
// The record of which rings went from which cell to which cell: moves,
// combinations of moves with their valuation, the fixed table of
// combinations, and the node of the displacement tree that the search
// builds.

#include <cstdint>

namespace generation {

struct TMovimiento {
  int32_t sesion;       // a session of the moved ring; -1 empty move
  int32_t celdaDestino; // anchor cell the ring goes to; -1 taken out
  int32_t celdaOrigen;  // anchor cell it had; -1 not placed
};

inline constexpr int MaxMovimientos = 200;

struct TCombinacion {
  TMovimiento movimientos[MaxMovimientos];
  int32_t numMovimientos;
  float huecos;
  float horasNoDeseadas;
  float horasProhibidas;
  float fallosPreferencias;
  float profesoresBajoMinimo;
  float fallosPonderacion;
  float faltaAlternancia;
  float total;
};

inline constexpr int MaxCombinaciones = 200;
inline constexpr int MovimientosActuales = 200;  // working record
inline constexpr int ValoracionActual = 201;     // valuation of the current timetable
extern TCombinacion Combinaciones[205];
extern int NumCombinaciones;

// soloActual 1 clears the working record only, anything else records
// 0..200; NumCombinaciones becomes 0 in both cases.
void VaciarCombinaciones(int soloActual);

// One node of the search tree: up to ten rings.
inline constexpr int EntradasNodo = 10;
struct TNodoDesplazamiento;
struct TEntradaNodo {
  int32_t sesion;        // anchor of a ring; -1 empty entry
  int32_t celdaAnterior; // anchor cell before the search moved it; -1 not placed
  int32_t celdaElegida;  // where the search placed it; -1 not placed
  TNodoDesplazamiento* hijo;   // rings displaced for this entry
  TNodoDesplazamiento* padre;  // the node holding the entry this node belongs to
};
struct TNodoDesplazamiento {
  TEntradaNodo entradas[EntradasNodo];
};
inline constexpr int MemoriaNodo = 200;

// A node with every entry empty, counted in MemoriaUsada; null when memory
// runs out.
TNodoDesplazamiento* NuevoNodo(TNodoDesplazamiento* padre);
// Frees the node and its subtree (children first, in entry order).
void LiberarNodo(TNodoDesplazamiento* nodo);

// Appends the moves of the tree under nodo to the working record, depth
// first (an entry, then the rings displaced for it). The record holds at
// most 200 moves: when the tree needs more, nothing of it is appended and
// the result is 0 (the branch is not recorded); 1 otherwise.
int AnotarMovimientos(const TNodoDesplazamiento* nodo);

// Applies record c: takes out every ring with an origin (last move first),
// then places every ring with a destination (last move first).
void AplicarCombinacion(int c);

}  // namespace generation
