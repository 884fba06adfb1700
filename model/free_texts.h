#pragma once
// Free texts written in the cells of the timetables.

#include "model/records.h"

namespace model {

// Clears every free text in use whose cell lies outside the grid or whose
// teacher, group or room (each when set) is held at the text's time by the
// clock: a session of either frame that overlaps the unit at the text's cell
// in the text's frame, as the judge of the occupancy sees it. A cleared text
// marks the solution as changed.
void DepurarTextosLibres();
// Whether a record of the free texts' table holds a text (its cell set):
// only those are written to a document.
inline bool TextoEnUso(const TTextoLibre& t) { return t.Celda != -1; }
// The free texts in use, counted over the whole table.
int TextosLibresEnUso();
// Whether DepurarTextosLibres would clear free text t (in use): its cell
// outside the grid, or one of its owners held at its time.
bool TextoLibreSinSitio(const TTextoLibre& t);

}  // namespace model
