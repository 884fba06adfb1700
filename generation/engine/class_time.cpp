/*
 * Computes a teacher's class time on one day from the occupancy judge's clock spans. It also gives
 * the clock minutes a run of cells takes in one frame.
 */
#include "generation/engine/class_time.h"

#include "generation/engine/search_cells.h"
#include "model/tables.h"

namespace generation {

using namespace model;

void ClaseDia(const TRecurso& r, int dia, TClaseDia& clase) {
  OcupacionDia(r, false, dia, clase.miembros);
  size_t n = 0;
  // Filters in place and keeps the members' order, so MinutosCubiertos still gets its spans in
  // start order.
  for (const TOcupacionReloj& e : clase.miembros)
    if (Sesiones[e.Sesion].Tipo != 'G') clase.miembros[n++] = e;
  clase.miembros.resize(n);
  clase.sesiones = static_cast<int>(n);
  clase.minutos = MinutosCubiertos(clase.miembros.data(), clase.sesiones, [](int) { return true; });
}

int MinutosCeldas(int marco, int celda, int n) {
  const int u = celdas::Unidad(), dosH = celdas::DosH();
  // A run that crosses into another day gives 0. For example, with dosH 20, celda 18 and n 4, (18
  // + 3) / 20 = 1 differs from 18 / 20 = 0.
  if (n <= 0 || dosH <= 0 || celda < 0 || (celda + n - 1) / dosH != celda / dosH) return 0;
  // From the start of the first unit to the end of the last one.
  const TTramoReloj primera = RelojUnidad(marco, celda);
  // Rounds the last cell down to its unit's start. For example, with u 2 and n 4, this is celda +
  // 2.
  const TTramoReloj ultima = RelojUnidad(marco, celda + (n - 1) / u * u);
  if (primera.Dia < 0 || ultima.Dia != primera.Dia) return 0;
  return ultima.Hasta - primera.Desde;
}

}  // namespace generation
