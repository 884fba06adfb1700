#pragma once
// The rules of the general parameters dialog, apart from its widgets: what
// its OK step checks, stores and re-lays, and the rule of the two-frames
// box.

#include "model/time_grid.h"

namespace shell {

// Results of the dialog; the opener shows it again on retry.
inline constexpr int ResultadoOK = 1, ResultadoCancelar = 2, ResultadoReintentar = 3;

// What the dialog holds when OK is pressed. The OK step ticks the option
// boxes that the data force on (ProfIndet, AulaIndet, ConexFlex); the
// dialog shows them so.
struct TEntradasParametros {
  int Dias = 5, Horas = 6;
  int Cortes[model::NumCortes] = {};
  int MaxHoras = 5, MinHoras = 2;
  bool MediasHoras = false, PrGrAs = false, ProfIndet = false, AulaIndet = false, AulasAlter = false,
       ConexFlex = false, MacrosPref = false, NoNuevosNombres = false, UsarBandas = false;
};

// The values in force, as the dialog shows them when it opens.
TEntradasParametros LeerParametros();

// The OK step: stores the values step by step, refuses cuts that are not
// packed at the front (retry), refuses to leave half-hour mode while data
// use half hours (cancel, half-hour mode kept), asks before taking off the
// sessions that a smaller grid cannot hold (cancel on no), re-lays the grids
// for a new shape, then validates the period tables and shows their
// problems (retry). Returns ResultadoOK, ResultadoCancelar or
// ResultadoReintentar.
int AceptarParametros(TEntradasParametros& e);

// The two-frames box was clicked: DosMarcos takes the other value, but
// stays on while a group belongs to frame 1. Returns DosMarcos.
int CambiarDosMarcos();

// The hour range of the six view configurations becomes 1 .. NumHoras.
void AjustarHorasVistas();

}  // namespace shell
