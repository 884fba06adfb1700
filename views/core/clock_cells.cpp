/*
 * Finds which placed members hold an entity during a frame's time unit by overlapping minute
 * spans. The entity's day comes from model::OcupacionDia and the unit's minutes from
 * model::RelojUnidad. It also bounds a member's length to its day, merges the laid-out frames'
 * units into sorted class-time spans, and measures minutes against those spans.
 */
#include "views/core/clock_cells.h"

#include <algorithm>

#include "model/tables.h"
#include "model/time_grid.h"
#include "views/core/view_state.h"

namespace views {

std::vector<model::TOcupacionReloj> OcupantesUnidad(const std::vector<model::TOcupacionReloj>& dia, int marco,
                                                    int celda) {
  std::vector<model::TOcupacionReloj> r;
  const model::TTramoReloj u = model::RelojUnidad(marco, celda);
  if (u.Dia < 0) return r;
  for (const model::TOcupacionReloj& o : dia)
    if (o.Desde < u.Hasta && u.Desde < o.Hasta) r.push_back(o);
  return r;
}

std::vector<model::TOcupacionReloj> OcupantesUnidad(const model::TRecurso& r, bool esAula, int marco, int celda) {
  std::vector<model::TOcupacionReloj> dia;
  const int dosH = 2 * model::NumHoras;
  if (celda < 0 || dosH <= 0) return {};
  // The day is the cell divided by the cells per day (2 * NumHoras).
  model::OcupacionDia(r, esAula, celda / dosH, dia);
  return OcupantesUnidad(dia, marco, celda);
}

int CeldasMiembro(const model::TOcupacionReloj& o) {
  const model::TSesion* s = model::AccederSesion(o.Sesion);
  const int dosH = 2 * model::NumHoras;
  if (!s || o.Celda < 0 || dosH <= 0) return 0;
  const int finDia = (o.Celda / dosH + 1) * dosH;
  // The length is at least 1 and cut at the day's end. With 20 cells per day, a length-3 member at
  // cell 18 takes 2.
  return std::min<int>(std::max<int>(s->Longitud, 1), finDia - o.Celda);
}

std::vector<std::pair<int, int>> TiempoLectivo() {
  std::vector<std::pair<int, int>> tramos;
  const int u = PasoFranjas(), dosH = 2 * model::NumHoras;
  for (int marco = 0; marco < model::NumMarcos; ++marco) {
    if (!MarcoDispuesto(marco)) continue;
    for (int k = 0; k < dosH; k += u) {
      const model::TTramoReloj t = model::RelojUnidad(marco, k);
      if (t.Dia >= 0 && t.Hasta > t.Desde) tramos.emplace_back(t.Desde, t.Hasta);
    }
  }
  std::sort(tramos.begin(), tramos.end());
  std::vector<std::pair<int, int>> unidos;
  for (const auto& t : tramos) {
    // Touching spans merge too: [540,600) and [600,650) become [540,650).
    if (!unidos.empty() && t.first <= unidos.back().second)
      unidos.back().second = std::max(unidos.back().second, t.second);
    else
      unidos.push_back(t);
  }
  return unidos;
}

int MinutosEn(const std::vector<std::pair<int, int>>& tramos, int desde, int hasta) {
  int n = 0;
  // Adds each span's part clipped to [desde, hasta); spans outside the range add 0.
  for (const auto& [a, b] : tramos) n += std::max(0, std::min(b, hasta) - std::max(a, desde));
  return n;
}

}  // namespace views
