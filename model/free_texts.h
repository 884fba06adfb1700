#pragma once
// Free texts written in the cells of the timetables.

namespace model {

// Clears every free text in use whose cell lies outside the grid or whose
// teacher, group or room (each when set) has a session at that cell in layer
// 0 of its occupancy; a cleared text marks the solution as changed.
void DepurarTextosLibres();

}  // namespace model
