#pragma once
// Explaining a manual move before it is made: one line per consequence of
// putting the copied ring (or the copied free text) at a cell, the moves
// recorded in the working combination, and the list of rings that must make
// room that a later "Poner desplazadas" run places again.

#include <string>

#include "generation/engine/manual_placement.h"
#include "model/session_text.h"

namespace generation {

// The combination the change viewer shows: 0..199 an alternative of
// advanced generation, MovimientosActuales (200) the current manual move.
extern int CombinacionActual;

// Explains putting SesionCopiada (or TextoCopiado) with its anchor at
// celda: lines go to cambios, the moves to MovimientosActuales, the rings
// that must make room to lista. imposible and desplazar are set to 1 (never
// back to 0) when the move is impossible or has consequences to show.
// cambios.Imposible ends as imposible.
void AnalizarMovimiento(TListaCambios& cambios, int celda, int& imposible, int& desplazar, int* lista);

// Fills SesionesDesplazadas with the rings the current move takes out and
// does not put back, and shows the current move (CombinacionActual := 200).
void AnotarSesionesDesplazadas();

// The day and hour of a cell as the texts write it (model/session_text.h).
using model::TextoDiaHora;

// The viewer's line that heads the rings a move must take out ("Es
// necesario desplazar: "), each listed after it.
std::string CabeceraDesplazados();

}  // namespace generation
