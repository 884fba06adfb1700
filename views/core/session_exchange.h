#pragma once
// Moving several placed rings at once by hand: the rotation of up to nine
// marked sessions among their marked cells, the exchange of two bands of
// the timetable (a day and hour, a whole day, or one hour of every day),
// and the exchange of the teachers of two subject lines. Each explains its
// consequences in the change viewer before it is kept; a refused or
// impossible change leaves the timetable as it was.

#include <functional>
#include <string>

#include "generation/engine/manual_placement.h"
#include "views/core/view_state.h"

namespace views {

// The change viewer over the lines of one command: 200 Poner, 2 No poner,
// 6 Poner desplazadas. Empty: 2 (nothing is kept).
using TMostrarCambios = std::function<int(const generation::TListaCambios&)>;

// --- Rotation ------------------------------------------------------------------

// The list is ListaPermutacion of views/core/view_state.h.

// The number of used places.
int LugaresUsados();
// Marks session s at celda: when s or a member of its ring is listed, that
// place goes and the later ones move up; otherwise s takes the first empty
// place (nothing with nine places used).
void MarcarPermutacion(int s, int celda);

// Rotates the listed rings: place F's ring goes with its anchor to the cell
// of place F + 1, the last to the cell of place 1; rings in the way are
// taken out. Returns 1 with fewer than two places (nothing moves), 2 when
// impossible or refused (every ring back where it was, the list kept), else
// the viewer's answer (0 when it was not needed) with the list emptied.
int Permutar(const TMostrarCambios& mostrar);

// --- Exchange of bands -----------------------------------------------------------

// Days and hours 0-based, -1 for the whole band; the filters are teacher,
// group and room abbreviations with wildcards ("*" matches everything).
struct TBandas {
  int dia1 = -1, hora1 = -1, dia2 = -1, hora2 = -1;
  std::string prof = "*", grupo = "*", aula = "*";
};
// Whether the two bands can be exchanged: not equal, within the grid, and
// each of day and hour given in both bands or in neither.
bool BandasValidas(const TBandas& b);
// Exchanges the placed rings whose anchors lie in band 1 with those in band
// 2. Returns -1 when there is nothing to exchange, 2 when impossible or
// refused (everything back), else the viewer's answer (0 when not needed).
int IntercambiarBandas(const TBandas& b, const TMostrarCambios& mostrar);

// --- Exchange of teachers --------------------------------------------------------

// A subject line as typed: subject, group and teacher abbreviations (cp1252).
struct TLineaTexto {
  std::string asig, grupo, prof;
};
// Gives the sessions of line 1 the teacher of line 2 and the other way
// round, keeping them on their cells; the subject lines take the other
// teacher too, in memory and in their rows of the working table asig.dbf.
// When a line of a connection takes another teacher, the data may lay the
// connection out otherwise: the sessions are then rebuilt at once
// (shell::RegenerarNombrandoQuitadas, the rings SesionesDesplazadas lists
// followed), so that the timetable stands as its data build it. The
// lessons the rebuild takes off are listed in the change viewer after the
// rings the change moves, named as the viewer names them: one account,
// one answer. Returns -1 after a message (a name that names nothing, a
// line without sessions, or a data check that finds errors, so that the
// sessions cannot be rebuilt: the message says so and points at the error
// list), 2 when impossible or refused at the viewer (every teacher, lesson
// and line back), else the viewer's answer (0 when not needed).
int IntercambiarProfesores(const TLineaTexto& l1, const TLineaTexto& l2, const TMostrarCambios& mostrar);

}  // namespace views
