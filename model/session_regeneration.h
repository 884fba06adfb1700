#pragma once
// Rebuilding the sessions after the data changed while a timetable exists:
// the session table is built afresh from the lines and the placements of the
// old sessions are carried over to the matching new rings; what no longer
// fits (clashes of group, teacher or room, indeterminate teachers without a
// chosen teacher, two teachers in one chosen room inside a ring) is taken
// off again, and the user is warned when more sessions are unplaced than
// before.

#include <cstddef>
#include <string>
#include <vector>

namespace model {

class InstantaneaOcupacion;

// Which matches carry an old ring's placement over to a new ring: the three
// passes (full matches at their own place, matches on the same line that
// share a subject, group, teacher or room, then full matches anywhere), or
// the full matches alone, for a rebuild over data that have not changed,
// where a ring whose own lessons are no longer built has no other place to
// go. No pass carries a lesson to another group or time frame.
enum class TEmparejamiento { Todos, SoloIguales };

// 1 when the sessions were rebuilt. 0 on lack of memory for the copy of the
// old sessions (nothing changed) or when organising or building the new
// sessions failed: the old sessions, their placements and the occupancy are
// then put back as they were. Without avisar, the warning that sessions
// were taken off is left to the caller (a structure edit names them in its
// own question).
//
// tomada: a snapshot the caller took (InstantaneaOcupacion::Tomar) of the
// tables as they stand at the call, nothing changed since, which puts them
// back on failure in place of a snapshot of the rebuild's own: a structure
// edit rebuilds over a data change right after taking its copy for
// Cancelar, and a second snapshot of the same tables read all the
// occupancy again (15.5 MB on a school at the format's limits).
int RegenerarSesiones(bool avisar = true, TEmparejamiento emparejamiento = TEmparejamiento::Todos,
                      InstantaneaOcupacion* tomada = nullptr);

// Whether a rebuild (RegenerarSesiones) is running: its data check
// validates the lines, and what a validation changes then is built into the
// sessions being made, not asked about.
bool RegenerandoSesiones();

// The bytes the rebuild keeps, from one half-hour switch to the next, for
// the table of old records the switch makes (one storage for both ways).
std::size_t MemoriaCambioMedias();

// Tells the user, after the fact, that sessions were taken off because the
// data changed, naming each in quitadas (LeccionEnMensaje): what a rebuild
// with avisar says.
void AvisarQuitadasPorDatos(const std::vector<std::string>& quitadas = {});

}  // namespace model
