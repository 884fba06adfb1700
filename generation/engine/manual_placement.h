#pragma once
// Putting a copied session (or free text) on a cell by hand: what stands in
// the way of one session at one cell (AnalizarColocacion), the room a
// several-room session takes there, and the paste that explains the move in
// the change viewer before making it (PegarSesion).
//
// The engine shows nothing itself: the room question and the change viewer
// are reached through the hooks in EnlacesColocacion, which the forms fill.

#include <functional>
#include <string>
#include <vector>

namespace model {
struct TRecurso;
}

namespace generation {

// Problem flags of AnalizarColocacion (result = flags x 256 + rings listed).
inline constexpr int ColYaEnDia = 1;         // the subject is already on that day for the group
inline constexpr int ColNoCabe = 2;          // part of the session does not fit, or no room
inline constexpr int ColFija = 4;            // a fixed or locked session would have to move
inline constexpr int ColMaxHorasDia = 8;     // the teacher's maximum class hours of the day
inline constexpr int ColSobreCorte = 16;     // the session would lie over a cut
inline constexpr int ColEdificioProf = 32;   // the teacher would change building
inline constexpr int ColEdificioGrupo = 64;  // the group would change building
inline constexpr int ColSinProfesor = 128;   // no teacher left for an indeterminate teacher

// The displacement list a paste hands to the analysis (AnadirAnilloDesplazado
// fills at most its first 20 entries).
inline constexpr int LongListaPegar = 40;

// The room question's answer remembered during one move: -1 not asked yet,
// 0 ask each time, 1 take the first candidate without asking.
extern int RecordarAula;

// What the room-choice dialog shows and what the user answered.
struct TPreguntaAula {
  std::string AulaActual;           // labAulaActual: why a room is asked for
  std::string AulasDisponibles;     // labAulasDisp: the candidates, or that there are none
  std::vector<std::string> Aulas;   // CBAula: candidate abbreviations, first selected
  std::vector<int> Ocupadas;        // per candidate: 1 when its cells are not all free in layer 0
  bool SinCandidatas = false;       // only cancelling remains
  bool Cualquiera = true;           // CBCualquiera as it opens, then as answered
  std::string Aula;                 // the typed or selected room
};

// The change viewer's message list of a manual move.
inline constexpr int MaxLineasCambios = 100;
inline constexpr int LongLineaCambios = 99;
struct TListaCambios {
  std::vector<std::string> Lineas;
  int Imposible = 0;
};
// Appends a line cut to 99 characters; a line beyond the 100th is dropped.
void AnadirLineaCambios(TListaCambios& cambios, const std::string& texto);

struct TEnlacesColocacion {
  // The room-choice dialog: 1 confirmed (Aula and Cualquiera filled), 0
  // cancelled. Empty: the first candidate is taken, as with "any".
  std::function<int(TPreguntaAula&)> PreguntarAula;
  // The change viewer in mode 1 over the lines of a manual move: 200 Poner,
  // 2 No poner or closed, 6 Poner desplazadas. Empty: 2 (nothing is put).
  std::function<int(const TListaCambios&)> MostrarCambiosMovimiento;
  // The entity the current solution view shows (a copied free text takes
  // it). Empty: none, and a free text cannot be put.
  std::function<void(const model::TRecurso*& tabla, int& entidad)> EntidadVista;
};
extern TEnlacesColocacion EnlacesColocacion;

// What stands in the way of session sesion at cell celda (the anchor cell of
// its ring): the rings that must make room go into lista, and a several-room
// session gets its room (asking through PreguntarAula when needed). Returns
// flags x 256 + the number of listed rings; a fixed or locked ring in the
// way returns (flags + 4) x 256 at once.
int AnalizarColocacion(int sesion, int celda, int* lista);

// Puts SesionCopiada (or the copied free text) with its anchor at the cell
// of (dia, franja) after showing the move in the change viewer when rings
// must make room or rules are broken: 1 nothing to put, 0 placed (or all
// identical sessions already placed, after a message), 2 impossible or
// refused (nothing changes), 200 placed leaving the displaced rings
// unplaced, 6 placed and the displaced rings to be placed by generation.
int PegarSesion(int dia, int franja);

}  // namespace generation
