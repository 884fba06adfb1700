#pragma once
// Describing the session or free text selected in a timetable view: the text
// of panel 2 of the status bar and of the session information panel, the
// search fields that a following search starts from, and the item that a
// following paste puts (SesionCopiada or TextoCopiado).

#include <string>

#include "model/records.h"

namespace model {

// "*" when the described session's teacher is indeterminate, else empty.
extern char TextoProfIndet[LongAbrev];
// The line's AULA0 when the described session has several rooms, else empty.
extern char TextoAulaVariable[LongAbrev];
// The cell of the session or free text described; -1 none.
extern int CeldaDescrita;
// The description shown by the session information panel (its label of the
// edited session); the status-bar text goes to panel 2 directly.
extern std::string TextoPanelSesion;

// The abbreviation of entity i of a timetable (Profesores, Grupos, Aulas
// with their capacity) for a text: "*" for an indeterminate one (Variable),
// empty for none (SinValor) or an index outside the table; never a record
// read at a sentinel index.
std::string AbrevEntidad(const TRecurso* tabla, int capacidad, int i);

// The length of a session of n members written as an hour text: "2", "1½".
std::string TextoLongitudSesion(int miembros);

// A count of half hours as hours for a text: whole hours without a decimal
// point ("12"), a half with one digit ("12.5").
std::string TextoMediasHoras(int medias);

// The hour of a cell's slot for a message: "3" for the first half of hour 3,
// "3,5" for its second half (franja counts half hours from 0).
std::string TextoHora(int franja);

// The 56-character description of a session as the change viewer lists it:
// subject, group, teacher and room abbreviations, length in time units,
// type and connection number in columns 0, 11, 22, 33, 44, 50 and 53. The
// length is counted in units of unidad cells (2 whole hours, 1 half hours;
// by default the mode's). Empty for a placeholder. Of a session of the
// table, or of a record kept apart from it (as it stood before a rebuild).
std::string DescribirSesionBreve(const TSesion& s, int unidad);
std::string DescribirSesionBreve(const TSesion& s);
std::string DescribirSesionBreve(int sesion);

// The day and hour of a cell as the change viewer writes them: "Lunes(2.5)".
std::string TextoDiaHora(int celda);

// A placed lesson as the lists of lessons that lose their place name it, in
// the change viewer and in the questions before a change: " - ", its
// description (DescribirSesionBreve, its length in units of unidad cells,
// those of the mode the record was built in) and its day and hour
// (TextoDiaHora). A session is named once, by its first member: empty for
// a later member and for a placeholder.
std::string LeccionEnLista(const TSesion& x, int unidad);
// The same for a message box, whose font shows no columns: the
// description's runs of blanks closed up, so that a lesson's line does not
// wrap.
std::string LeccionEnMensaje(const TSesion& x, int unidad);

// Describes session s (s < 0 or a placeholder clears the description).
void DescribirSesion(int s);
// Describes free text t and copies it for pasting.
void DescribirTextoLibre(int t);

}  // namespace model
