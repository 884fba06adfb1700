#pragma once
// One change of each kind a user makes to an open document through the
// program's forms, none of whose commands needs to raise a modified flag,
// and how the document read back shows it: over the tiny school with a
// placed session on group 1A's Monday first hour (UserChangesSchool), open
// in the real main window with its docked solution view.

#include <functional>
#include <ostream>
#include <vector>

#include "app/main_form.h"

namespace testsupport {

struct UserChange {
  const char* name;
  std::function<void(shell::TMainForm&)> make;
  // Run on the document read back.
  std::function<void()> check;
};
inline void PrintTo(const UserChange& c, std::ostream* os) { *os << c.name; }

// Fijar and Marcar in the solution view, the "Comentarios" tab (the
// solution's comment with the tab left and with the focus still in the
// field, a group's comment), "Parámetros generales" (Máx. horas/día, a cut
// with "Usar Vista Pr/Gr/As", an hour's Duración in the period table),
// "Conf. celda" answered OK, an hour's text in the printed-timetable texts,
// a new first hour through "Cambiar la estructura del horario" and "Nueva
// solución". Nueva solución comes last: it empties the solution the others
// act on.
const std::vector<UserChange>& UserChanges();

// The tiny school with period tables, its sessions placed where they fit
// (group 1A's Monday first hour among them) and the cross table's view on,
// as the changes expect it.
void UserChangesSchool();

}  // namespace testsupport
