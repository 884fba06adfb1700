#pragma once
// Advanced generation: the conditions dropped, the displacement search run
// at every power in turn, every complete placement it meets recorded as an
// alternative combination of moves (at most 200, duplicates once), each one
// valued with the weighted sum of what it leaves unmet, and the best one
// applied (or the one the user picks in the change viewer). Also the
// valuation of the current timetable.
//
// Valuations are single-precision, as the stored combinations hold them.

#include "generation/engine/combinations.h"

namespace generation {

// Sets the hooks of the search (ColocarAnilloAvanzado, RegistrarCombinacion).
void InstalarGeneracionAvanzada();

// 1 when a combination was applied, 0 otherwise.
int ColocarAnilloAvanzadoRun(int s, int celdaAnterior);
// Records the placement the tree under raiz has made, when it is new.
void RegistrarCombinacionRun(const TNodoDesplazamiento* raiz);
// Fills record ValoracionActual for the current timetable (teachers only).
void ValorarEstadoActual();
// Callbacks of the shell sort of the combinations by ascending total.
int CompararCombinaciones(int a, int b);
void IntercambiarCombinaciones(int a, int b);

}  // namespace generation
