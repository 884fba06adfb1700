#pragma once
// Placing one ring for the run loops: the conditions read again, chosen
// rooms (and in placing modes chosen teachers) cleared, then the search;
// a line with an indeterminate teacher tries the teacher alternatives of its
// teacher-subject row, and a ring of a flexible connection that cannot be
// placed is tried again over other arrangements of its connection.

namespace generation {

// Places the ring of s (placing modes) or the already removed ring of s
// anywhere but at celdaAnterior (moving modes). 1 placed; 0 not placed, and
// EstadoGeneracion is then GenParar. In the indeterminate-teacher path a
// success also moves SesionEnCurso past the further rings of the line it
// placed.
int ColocarAnillo(int s, int celdaAnterior);

// Chooses teachers for the indeterminate teachers of the line (or the
// connection) of s. Alternative 0 clears the earlier choices and gives every
// candidate its first usable teacher; alternative n > 0 gives the n-th
// candidate-teacher pair (in candidate order, then teacher column order)
// that differs from the first choice. 1 when alternative exists, else 0.
int AsignarProfesoresIndeterminados(int s, int alternativa);

// Moves the flexible connection of s to an arrangement that changes the
// ring of s: 1 when one was found within six tries, 0 otherwise (or outside
// PonerTodas, for a fixed layout, for a connection with multi-unit
// sessions). Placed rings of the connection stay placed on their cells.
int RedistribuirConexionFlexible(int s);

// Tries of RedistribuirConexionFlexible for one call.
inline constexpr int IntentosRedistribucion = 6;

}  // namespace generation
