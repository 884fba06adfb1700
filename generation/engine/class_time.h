#pragma once
// A teacher's class time on one day, by the clock: what the search's daily
// maximum and minimum count. The members that hold the teacher come from the
// occupancy judge (OcupacionDia) with their clock spans, so a member of
// either time frame counts for the minutes it takes, and a time two members
// share counts once. 'G' sessions are no class time of the teacher's day.
//
// With one time frame cells are the clock (half an hour each), so the
// minutes are 30 times the class cells; the search keeps counting cells
// there and asks this only with two frames.

#include <vector>

#include "model/clock_occupancy.h"

namespace generation {

// The class members of a day, each once, with its clock span, in the order
// of their start.
struct TClaseDia {
  int sesiones = 0;  // members
  int minutos = 0;   // minutes they cover together
  std::vector<model::TOcupacionReloj> miembros;
};
// Fills clase with teacher r's class members on day dia (its vector is
// reused, so a caller that keeps one allocates nothing after the first day).
void ClaseDia(const model::TRecurso& r, int dia, TClaseDia& clase);

// The minutes covered together by the n spans of tramos (each with its
// Desde and Hasta, in the order of their start) for which cuenta(i) holds.
template <class Tramo, class Cuenta>
int MinutosCubiertos(const Tramo* tramos, int n, Cuenta&& cuenta) {
  int minutos = 0, fin = -1;
  for (int i = 0; i < n; ++i) {
    if (!cuenta(i)) continue;
    const int inicio = tramos[i].Desde > fin ? tramos[i].Desde : fin;
    if (tramos[i].Hasta > inicio) minutos += tramos[i].Hasta - inicio;
    if (tramos[i].Hasta > fin) fin = tramos[i].Hasta;
  }
  return minutos;
}

// The minutes that n cells of frame marco take from celda on: the clock
// span of a member tried there (0 when the cells leave the grid or the day).
int MinutosCeldas(int marco, int celda, int n);

}  // namespace generation
