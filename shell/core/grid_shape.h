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

#include <functional>
#include <string>
#include <vector>

namespace model {
struct TSesion;
class InstantaneaOcupacion;
}

namespace shell {

// The rebuild of the sessions over the data as they are
// (model::RegenerarSesiones), without its own warning; every member placed
// before it whose cells it does not give back on the same line (a rebuild
// in the other unit gives a whole hour back as its two halves) is added to
// salen, described as DescribirColocada does (or as describir does; an
// empty description names nothing), once. What a structure edit names in
// its question and an exchange of teachers in its change viewer. False when
// the rebuild failed (the sessions then stand as they were). tomada: a
// snapshot of the tables as they stand, for the rebuild to put them back
// from on failure (model::RegenerarSesiones).
bool RegenerarNombrandoQuitadas(std::vector<std::string>& salen,
                                const std::function<std::string(const model::TSesion&)>& describir = {},
                                model::InstantaneaOcupacion* tomada = nullptr);

// A lesson a rebuild takes off (a record of the sessions as they stood
// before it), named as it would stand with its line's data now: the
// subject, group, teacher and room a change of the data gives it (a
// reassignment and a chosen teacher or room stay its own). What the lists of
// lessons a rebuild takes off name (the general parameters' question, an
// exchange of teachers' change viewer), so that a lesson of a line whose
// teacher was typed and not yet rebuilt is not named by its old teacher.
model::TSesion ConSusDatos(const model::TSesion& x);

// The question before lessons leave, in one box, Aceptar or Cancelar: the
// lessons a change of the data not yet rebuilt takes off (porDatos, under
// "Con los cambios efectuados en los datos estas sesiones no tienen sitio y
// se quitarán:", SDatosQuita), then those the change itself takes off
// (salen, under the message clave, whose Spanish default has one %s for the
// list), each part only when it names any, then nota. True for Aceptar.
bool AceptarQuitadas(const std::vector<std::string>& porDatos, const char* clave, const char* defecto,
                     const std::vector<std::string>& salen, const std::string& nota = {});

// The placed lessons of every ring with a member for which sale holds, the
// rest of its ring with them, each described as DescribirColocada does, in
// session order, each member once: what a smaller grid (the general
// parameters) or a deleted hour or day (the structure editor) takes off,
// named in the question before anything is kept.
std::vector<std::string> LeccionesQueSalen(const std::function<bool(const model::TSesion&)>& sale);

// Re-lays everything for dias days of horas hours; nothing happens unless
// 1 <= dias <= 7 and 1 <= horas <= 20. The shape in force is the old one;
// NumDias and NumHoras are left to the caller, which sets them afterwards.
// Placed sessions outside the new grid must have been taken off first.
void Redimensionar(int dias, int horas);

// The period tables' rows of the later hours move with their hours in both
// operations on hours (InsertarHoraFranjas, EliminarHoraFranjas).
//
// The four operations below take nothing off the timetable without asking:
// the lessons of every ring with a member in a deleted hour or day
// (LeccionesQueSalen) are named in a question first, and so is a ring
// outside it that would then meet another ring, or find no room (a room
// whose cells of the two time frames hold a different number of sessions,
// even where a deleted hour moves no period), and, apart, a ring that a change of
// the data not yet rebuilt takes off (the sessions do not stand as the
// data now build them, model::SesionesAlDiaConLosDatos: they are rebuilt
// over the data first, after what is being typed is committed; so too in a
// document just read or saved, whose file may hold sessions its data no
// longer build, since a save does not rebuild). Cancelar leaves
// everything as it was (sessions, grids, codes, cuts, period tables, shape
// and SesionesActualizadas) and the operation returns false (so does a lack
// of memory for that copy, after its message). Otherwise each returns true,
// and when it did something it ended with RegenerarSesiones.
//
// A new empty hour before hour index a (0-based; a = NumHoras appends one);
// nothing unless NumHoras <= 19 and 0 <= a <= NumHoras. Sessions of several
// members that have a member starting at the new hour's place are split
// first, so the parts after it can move without the parts before it.
bool InsertarHora(int a);
// Deletes hour index a; nothing unless 0 <= a < NumHoras and NumHoras > 1.
// The rings with a member in that hour (either half) are taken off. With
// two time frames the later periods move up as far as meets nothing: by the
// largest of AdelantosEliminarHora at which every placed ring still fits,
// which is no move at all when every other would make two rings meet; moved
// up less than the whole way, the user is told when the later hours start
// now.
bool EliminarHora(int a);
// A new empty day before day index a; nothing unless NumDias <= 6 and
// 0 <= a <= NumDias.
bool InsertarDia(int a);
// Deletes day index a; nothing unless 0 <= a < NumDias and NumDias > 1.
bool EliminarDia(int a);

}  // namespace shell
