#pragma once
// Whether one member of a ring can take its cells when its ring's anchor
// goes to a cell: what already sits there, what would have to leave, and
// which room a member that may use several rooms takes.

#include <string>

#include "model/session_text.h"

namespace generation {

// Result codes of ComprobarMiembroCelda besides 0..9 (rings in the list).
inline constexpr int MismaClaseYaPuesta = 31;  // an equivalent member already sits there
inline constexpr int FueraDeDia = 32;          // beyond the day, on a later day or across a cut
inline constexpr int AnilloInamovible = 33;    // a fixed or locked ring would leave; no room layer
inline constexpr int ExcedeMaximoDiario = 34;  // the teacher's daily maximum
inline constexpr int SinAula = 35;             // no room can be chosen
inline constexpr int SinProfesor = 36;         // indeterminate teacher without a choice (incident)

// The displaced-ring list of one slot evaluation: ring anchors, -1 empty.
inline constexpr int LongListaDesplazados = 20;
// A slot that needs more rings to leave than this is impossible.
inline constexpr int MaxDesplazados = 10;

// Adds the ring of s (by its anchor) to lista unless it is listed already.
// 1 when added; 0 when s has no anchor, is listed, or the list is full.
int AnadirAnilloDesplazado(int* lista, int s);
// While one evaluation fills an emptied list (between these two calls), the
// rings in it are also marked by name, so that adding a ring does not
// compare it with every entry. Other lists are searched entry by entry.
// With soloSinDesplazar the evaluation only asks whether the list stays
// empty: the member test answers AnilloInamovible as soon as a ring enters it.
void EmpezarListaDesplazados(int* lista, bool soloSinDesplazar = false);
void TerminarListaDesplazados();
// Entries of lista before its first -1.
int ContarDesplazados(const int* lista);

// 0 when a or b is negative; 1 when a = b; else 1 when every member of the
// ring of a has a member of the ring of b with the same line and length.
int AnillosEquivalentes(int a, int b);

// Tests member miembro of a ring whose anchor goes to anclaje at preference
// level pref (0 or 1), adding the rings that must leave to lista: the
// number of listed rings (0..9 usable), or one of the codes above (10 or
// more: impossible). May choose the member's room and write an incident.
int ComprobarMiembroCelda(int miembro, int anclaje, int* lista, int pref);

// What a member of an indeterminate-teacher line that finds no teacher
// tells the user: for a member outside any connection (NCon empty), its
// lesson (DescribirSesionBreve), whose teacher to check; else that its
// connection has not enough teachers, with the connection's number.
std::string TextoSinProfesor(int miembro);

// Prepares the room loads for the choice of member sesion's room: 0 when its
// Aula is not Variable, else 1.
int PrepararCargaAulas(int sesion);

// The 56-character description of a session (model/session_text.h).
using model::DescribirSesionBreve;

}  // namespace generation
