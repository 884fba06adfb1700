#pragma once
// Session services for editing a timetable by hand: fixing and marking
// rings, taking a ring or a free text out of a cell, the use counters of the
// teacher-subject rows, free texts, and finding a session from typed names.
// They place and remove only through ColocarSesion and QuitarSesion.
//
// The cell operations take a timetable (Profesores, Grupos or Aulas), an
// entity of it and a day and half-hour slot, and read the occupancy layer of
// the frame the view shows (MarcoMostrado).

#include <cstdint>
#include <vector>

#include "model/records.h"

namespace model {

// The session search fields (written by the description of a session too).
inline constexpr int LongBusca = 11;
inline constexpr int LongTextoSesionBuscada = 40;
extern char BuscaAsig[LongBusca];
extern char BuscaProf[LongBusca];
extern char BuscaGrupo[LongBusca];
extern char BuscaAula[LongBusca];
extern char BuscaSesion[LongBusca];  // length text: "2", "1½"
extern char BuscaTipo[LongBusca];
extern char TextoSesionBuscada[LongTextoSesionBuscada];  // position of the session found

// The session in a cell of a timetable (layer MarcoMostrado); -1 when the
// cell is free or the arguments name no cell.
int SesionEnCelda(const TRecurso* tabla, int entidad, int dia, int franja);

// Fixed and marked flags (they exclude each other). None changes
// SolucionModificada.
// Toggles the fixed flag of the ring in the cell, unmarking it first.
void AlternarFija(const TRecurso* tabla, int entidad, int dia, int franja);
// Toggles the marked flag of the ring in the cell, unfixing it first.
void AlternarMarcada(const TRecurso* tabla, int entidad, int dia, int franja);
// Gives every ring of the entity's timetable (its first two layers) the
// fixed flag of the session in the cell, clearing marks, keeping locks.
void FijarTodo(const TRecurso* tabla, int entidad, int dia, int franja);
// The same for every placed session of the solution.
void FijarHorario(const TRecurso* tabla, int entidad, int dia, int franja);
// As FijarTodo with the marked flag.
void MarcarTodo(const TRecurso* tabla, int entidad, int dia, int franja);

// Takes ring s (s < 0: the ring in the cell) out of the timetable keeping
// its flags; its chosen rooms are forgotten and the use counters lowered.
// Without a session, the free text of the entity at that cell is removed.
void QuitarSesionCelda(const TRecurso* tabla, int entidad, int dia, int franja, int s);

// Use counters of the teacher-subject rows: how many lines of an
// indeterminate teacher have placed sessions with each chosen teacher. Each
// (line, chosen teacher) counts once, however many sessions and rings of the
// line use it; the counters never go below 0.
// After ring of s was placed (called for each member): raises the counter
// when the ring brings the teacher to the line.
void ContarUsoAsigProf(int s);
// After ring of s was taken out (called for each member): lowers the counter
// when no other placed session of the line keeps the teacher.
void DescontarUsoAsigProf(int s);
// For a placed session of an indeterminate teacher (after reading or
// rebuilding a solution): its teacher-subject row, counted once per line
// and teacher.
void AsignarFilaAsigProf(int s);
// The placed sessions counted again from zero: every counter of every
// teacher-subject row cleared, then each session given its row as
// AsignarFilaAsigProf gives it, in one pass over the sessions.
void RecontarUsosAsigProf();

// What taking a ring out loses and putting it back needs: the cell it
// started at (CeldaDeAnillo, -1 when it was not placed) and each member's
// fixed and marked flags, chosen room and chosen teacher (the analysis of
// another ring of an indeterminate-teacher line may choose again for the
// unplaced ones).
struct TAnilloGuardado {
  int sesion = -1;
  int celda = -1;
  struct TMiembro {
    int m;
    uint8_t estado;
    int aulaElegida;
    int profesorElegido;
  };
  std::vector<TMiembro> miembros;
};
TAnilloGuardado GuardarAnillo(int s);
// The members' flags, rooms and teachers as kept, and the ring placed again
// at its cell when it had one. False when it had one and the ring does not
// stand whole there (it is then taken out again, its flags kept).
bool ReponerAnillo(const TAnilloGuardado& g);
// Only the fixed and marked flags as kept (after the ring was placed again
// elsewhere: placing and taking out clear them).
void ReponerEstados(const TAnilloGuardado& g);

// The first free text at the cell (dia, franja) of the entity; -1 none.
int BuscarTextoLibre(int dia, int franja, const TRecurso* tabla, int entidad);
// Clears a free-text record: zeroed, no owners, cell -1 (not in use).
void LimpiarTextoLibre(TTextoLibre& t);
// A cleared free-text record (unused, or with five empty lines); -1 when the
// table is full.
int ReservarTextoLibre();

// Resolves the search fields into indices (SinValor for an empty field).
// 0 when all resolve; 1 after a message naming the first that does not.
int ValidarNombresSesion(int& asig, int& grupo, int& prof, int& aula);
// A session matching the search fields, from desde on (first unplaced ones
// when desde is 0); SesionCopiada := it, -1 after a message when none.
int BuscarSesion(int desde);
// The next session of the subject, group and teacher of s; SesionCopiada
// and TextoSesionBuscada follow.
int BuscarSiguienteSesion(int s);
// The session just before the run of sessions of s's connection placed at
// s's cell; s - 1 outside connections, -1 when the run reaches index 0.
int BuscarInicioBloque(int s);

// Tests session sesion at celda against the grids and codes of its line and
// of its effective group, teacher and room, over the cells from its member
// to the end of its multi-unit session. The first problem found, in three
// passes (prohibitions, then counting codes, then undesired cells), gives
// the result; 1 when there is none (or the session is a placeholder):
//   prohibited cell      group -1, teacher -2, room -3, line -7;
//   counting codes unmet group -10, teacher -11, room -12, line -13;
//   undesired cell       group -4, teacher -5, room -6, line -8.
int ComprobarPrefSesion(int sesion, int celda);
// The same for the copied free text (TextoCopiado) at one cell, over the
// grids of its group, teacher and room: -1, -2, -3 prohibited; -4, -5, -6
// undesired; else 1.
int ComprobarPrefCopiada(int celda);

}  // namespace model
