#pragma once
// Changing the shape of the week grid while keeping what lies in it: a new
// number of days and hours (Redimensionar, used while no solution exists),
// and inserting or deleting one hour of every day or one whole day while a
// solution exists. Every grid (groups, teachers, rooms and subject lines),
// every occupancy, every placed session, the recorded cells of the
// connection grids and the free texts move so that each keeps its day and
// hour; the preference codes of every record move with the hours and days
// they name. What lay in a deleted hour or day, or outside a smaller grid,
// is removed.

namespace shell {

// Re-lays everything for dias days of horas hours; nothing happens unless
// 1 <= dias <= 7 and 1 <= horas <= 20. The shape in force is the old one;
// NumDias and NumHoras are left to the caller, which sets them afterwards.
// Placed sessions outside the new grid must have been taken off first.
void Redimensionar(int dias, int horas);

// The period tables' rows of the later hours move with their hours in both
// operations on hours (InsertarHoraFranjas, EliminarHoraFranjas).
//
// A new empty hour before hour index a (0-based; a = NumHoras appends one);
// nothing unless NumHoras <= 19 and 0 <= a <= NumHoras. Sessions of several
// members that have a member starting at the new hour's place are split
// first, so the parts after it can move without the parts before it. Ends
// with RegenerarSesiones.
void InsertarHora(int a);
// Deletes hour index a; nothing unless 0 <= a < NumHoras and NumHoras > 1.
// The rings with a member in that hour (either half) are taken off.
void EliminarHora(int a);
// A new empty day before day index a; nothing unless NumDias <= 6 and
// 0 <= a <= NumDias.
void InsertarDia(int a);
// Deletes day index a; nothing unless 0 <= a < NumDias and NumDias > 1.
void EliminarDia(int a);

}  // namespace shell
