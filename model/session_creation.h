#pragma once
// From subject lines to sessions: OrganizarLineas prepares and checks the
// data, gives every line a difficulty (its hours against its free cells, the
// loads of its group, teacher and room, its connections and the shape of its
// sessions) and sorts the lines by rising difficulty; CrearSesiones builds
// the session table in that order: the blocks of each line's connection
// first (one ring per block), then one ring per remaining session of the
// line. The generation loops walk the table from the last index down, so
// the most difficult lines are placed first.
//
// Both run after the solution was emptied (VaciarSolucion).

#include <cstdint>
#include <span>

#include "model/records.h"

namespace model {

// Per room: three working values of the search (NumAulas capacity + 5).
struct TEstadoAula {
  int Valores[3];
};
// Kept from one OrganizarLineas to the next for the search; zeroed here.
extern TEstadoAula* EstadoAulas;
extern int* AlumnosProfesor;      // per teacher slot
extern uint8_t* PonderacionGrupo;  // per group slot: mean subject weighting

// Allocates, zeroed, the figures of the data check and the arrays kept for
// the search (the earlier ones freed first): HorasClase*, Carga*,
// PesoConexion, DificultadLineas (NumLineasAsig + 5 entries), EstadoAulas,
// AlumnosProfesor, PonderacionGrupo. 0 after the out-of-memory message
// ("EN NUMERAR n") with nothing left allocated.
int ReservarFigurasOrdenacion();
// Frees all of them.
void LiberarFigurasOrdenacion();

// 1 with DificultadLineas sorted by rising difficulty; 0 when preparation,
// memory or the data check failed (their messages and error rows say why).
int OrganizarLineas();

// Callbacks of the shell sort over DificultadLineas: 1 when entry a is more
// difficult than entry b, -1 when less, 0 when equal; and the exchange.
int CompararDificultad(int a, int b);
void IntercambiarDificultad(int a, int b);

// The session-shape term of a line's difficulty.
float PesoSesionesLinea(int linea);

// The mean subject weighting of a group over its lines (each connection
// counted once, by its first line): sum of POND x half hours, divided by
// horasClase, plus 1; 1 when horasClase is 0.
uint8_t PonderacionMediaGrupo(int grupo, int horasClase);

// The connection whose blocks a line's connected sessions take: its
// NCONFLEX, else its NCON, else -1.
int ConexionDeLinea(const TLineaAsig& l);
// Pairs a line's session lengths with its connected pattern (both as
// PatronesLinea gives them): '*' over both entries of every pair, so that
// the lengths left are the sessions outside the connection.
void EmparejarSesiones(uint8_t* longSesi, uint8_t* patronCon);
// The building of a line's sessions with aula as its room index: its own
// EDIFICIO, else its room's.
char EdificioDeLinea(const TLineaAsig& l, int aula);

// Builds the session table from DificultadLineas. 1 with every session
// unplaced, UltimaSesion the last index (-1 when none) and HaySolucion 1;
// 0 with nothing built and UltimaSesion unchanged when the sessions would
// not fit in the table, after a message that gives the records needed, the
// limit (MaxSesiones, what a document holds) and the excess.
// The occupancy of the resources in use is left all free
// (LimpiarOcupaciones), as the sessions are unplaced; a caller that has
// emptied the solution (VaciarSolucion) and placed nothing since passes
// YaLibre and is spared the second pass over cells that are free already (a
// school at the format's limits has 15.5 MB of occupancy, read whole to
// find it free; debug builds check that it is).
enum class TOcupacionAlCrear { Liberar, YaLibre };
int CrearSesiones(TOcupacionAlCrear ocupacion = TOcupacionAlCrear::Liberar);

// The session table as CrearSesiones last built it from the data, before
// any session was placed: what a full generation over the same data starts
// from. From VaciarSolucion (and a document read or made anew) until the
// next build, the emptied table.
std::span<const TSesion> SesionesRecienCreadas();
// Records the session table as it stands as the one just built
// (CrearSesiones runs it).
void AnotarSesionesRecienCreadas();
// The session table of a document with no sessions, as VaciarSolucion
// leaves it: one free record (UltimaSesion 0).
std::span<const TSesion> SesionesVaciadas();

// Frees every occupancy cell of the teachers, groups and rooms in use.
void LimpiarOcupaciones();

// The number of session records CrearSesiones would make from the lines as
// the data were last prepared (their order does not change it; without
// DificultadLineas they are counted in index order), without building or
// changing anything.
int ContarSesionesACrear();

// Whether those records fit in a document (MaxSesiones); when they do not,
// after a message that gives the records needed, the limit and the excess,
// in hours or, in half-hour mode, in half hours.
bool CabenSesionesACrear();

}  // namespace model
