#pragma once
// What a teacher's, group's or room's timetable holds at the time of a
// cell, by the clock: the judge's day of the entity (model::OcupacionDia)
// read against the minutes of a time unit (model::RelojUnidad). The
// printouts, the copies, the reports and the summaries ask here, so that
// what they show is what the judge holds, in both time frames, and no
// layer of one frame is read as the whole timetable.

#include <utility>
#include <vector>

#include "model/clock_occupancy.h"
#include "model/records.h"

namespace views {

// The members of a day (model::OcupacionDia) that hold their entity at some
// minute of the unit of frame marco starting at cell celda, in their order.
std::vector<model::TOcupacionReloj> OcupantesUnidad(const std::vector<model::TOcupacionReloj>& dia, int marco,
                                                    int celda);
// The same, the entity's day asked of the judge (r a room when esAula).
std::vector<model::TOcupacionReloj> OcupantesUnidad(const model::TRecurso& r, bool esAula, int marco, int celda);

// The cells of a day that a placed member takes (its length, within the day).
int CeldasMiembro(const model::TOcupacionReloj& o);

// The minutes of a day that are class time: those of the units of the
// frames laid out (views::MarcoDispuesto), as sorted spans that neither
// touch nor overlap. With one time frame the day's cells back to back.
std::vector<std::pair<int, int>> TiempoLectivo();
// The minutes of [desde, hasta) that lie in the spans.
int MinutosEn(const std::vector<std::pair<int, int>>& tramos, int desde, int hasta);

}  // namespace views
