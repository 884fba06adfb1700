#pragma once
// Sessions built the way a generation run builds them, for tests: the
// solution emptied, the lines organised without the warnings' question,
// and the session table created.

#include <vector>

namespace testsupport {

// VaciarSolucion(0), OrganizarLineas and CrearSesiones with
// HacerComprobaciones cleared (restored afterwards). With validar 0 the
// validators stay silent, as while a document is loaded, so fixtures whose
// data the validators would question still get their sessions.
// 1 when both succeeded.
int BuildSessionsFromLines(int validar = 0);

// Places the rings from the top of the session table down, each at the first
// cell (stepping by a time unit) where it keeps the occupancy invariant and
// all its members fall on the anchor's day.
// Returns the rings placed.
int PlaceRingsWhereTheyFit();

// The sessions built from the lines, every session of an indeterminate
// teacher given teacher 0 as its chosen one, the rings placed where they
// fit (PlaceRingsWhereTheyFit) and the use counters counted; a solution
// then. Returns the rings placed (0 when the sessions could not be built).
int PlaceWithChosenTeachers();

// The anchors of the rings of a line, in session order.
std::vector<int> RingsOfLine(int linea);

}  // namespace testsupport
