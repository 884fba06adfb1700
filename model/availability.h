#pragma once
// Conditions on when things may happen: the availability grids
// (CuadroHorario, one character per cell) and the preference codes
// (TCodigoPref, four characters each, ten to a record) with their short text
// form (MacroPreferencias); converting between text and codes, merging grids
// and codes into one grid, testing the counting codes against an occupancy,
// counting usable cells and summarising grids per day and hour.
//
// The per-cell tests (ComprobarPrefRecurso, ComprobarPrefLinea and the
// character predicates) run in the search's innermost loop: they allocate
// nothing and work on the caller's buffers or on small stack arrays.

#include <unordered_map>
#include <vector>

#include "model/records.h"

namespace model {

// --- CuadroHorario characters ---------------------------------------------
// A worse character has a higher code: '.' < digits < 'a' < 'd' < 'o' < 'p'
// < 'x' < 'z'. Digits appear in rooms' grids only: the room's capacity.
inline constexpr char CarLibre = '.';             // no condition
inline constexpr char CarNoDeseada = 'p';         // avoid if possible
inline constexpr char CarProhibida = 'x';         // prohibited
inline constexpr char CarProhibidaAbsoluta = 'z'; // absolutely prohibited
inline constexpr char CarPrincipio = 'a';         // at the start of the interval
inline constexpr char CarFinal = 'd';             // at the end of the interval
inline constexpr char CarObligatoria = 'o';       // the session must go here

// A prohibited cell ('x', 'z'): any character above 'w'.
inline bool CeldaProhibida(char c) { return c > 'w'; }
// An undesired cell: 'p'.
inline bool CeldaNoDeseada(char c) { return c == CarNoDeseada; }

// --- Preference codes --------------------------------------------------------
// A code is four characters at CodigosPref + 4 x i:
//   0 day: '@' every day, 'A'..'G' Monday..Sunday, '1'..'9' a count of days,
//     'T' the alternation code "T@@@";
//   1 kind: '.', 'p', 'x', 'z', 'o', 'a', 'd', '1'..'9', 'B' stretches,
//     'I' / 'i' the two halves of an interval pair (always consecutive);
//   2 from: '0' + half-hour slot of the day ('1'..'7' stretches for 'B');
//   3 to (exclusive): '0' + slot ('@' for 'B' and alternation).
// Unused codes are NUL bytes.
struct TCodigoPref {
  char Dia;
  char Tipo;
  char Desde;
  char Hasta;
};
inline constexpr int NumCodigosPref = 10;
inline constexpr int LongCodigoPref = 4;
// The text form is at most this long; DecodificarPref's buffer holds one
// byte more for the NUL.
inline constexpr int LongMacroPref = 80;

// Code i (0..9) of a record's CodigosPref.
inline TCodigoPref CodigoPref(const char* codigos, int i) {
  const char* c = codigos + LongCodigoPref * i;
  return {c[0], c[1], c[2], c[3]};
}
// A count code: a digit day ("n days free") and a kind other than the
// stretch and interval kinds.
inline bool EsCodigoCuenta(const TCodigoPref& c) {
  return c.Dia >= '1' && c.Dia <= '9' && c.Tipo != 'B' && c.Tipo != 'I' && c.Tipo != 'i';
}
// Whether the codes hold the alternation code (a code whose day is 'T').
bool TieneAlternancia(const char* codigos);

// Parses the text form into codigos (40 characters and a NUL, first cleared).
// Items are "[Day]k(h1,h2)", "nk(h1,h2)", "[Day]B(n)", "[Day]I(h1,h2)Day2(h3,h4)"
// and "Alt", separated by commas or line breaks; at most 80 characters are
// read. Day letters L M X J V S D (either case) are upper-cased in texto
// itself. The conversion stops at a kind it does not know, keeping the codes
// made so far, and after ten codes.
void CodificarPref(char* codigos, char* texto);

// Writes the codes back as text in normal form into texto, which must hold
// LongMacroPref + 1 bytes. Items are separated by ",", with "\r\n" before
// every third code and before every stretch item. An item (an interval pair
// counts as one) that would not fit in the 80 characters is left out with
// everything after it, so the text never holds half an item.
void DecodificarPref(const char* codigos, char* texto);

// --- Merging ----------------------------------------------------------------
// Writes the kind of every day-and-hour code into the cells [from, to) of its
// day, or of every day for '@'. Count, stretch, interval and alternation
// codes and days beyond NumDias are skipped; 'a', 'd' and 'o' are written
// only with conPositivos. The characters replace the grid's without merging.
void ExpandirCodigosPref(char* cuadro, const char* codigos, int conPositivos);

// Merges origen into cuadro over the cells of the week:
//   modo 0 prohibitions: '.', 'p', 'x', 'z' of origen win when worse;
//   modo 1 positive marks: 'o' over '.', 'p', 'a', 'd'; 'a' over '.', 'd';
//          'd' over 'a';
//   modo 2 both: as modo 0, then 'o' over '.', 'p', 'a', 'd'; 'a' over '.',
//          'd'; 'd' over '.';
//   any other modo: no change.
void MezclarCuadro(char* cuadro, const char* origen, int modo);

// Expands the codes into an all-'.' grid (positive kinds when modo is not 0)
// and merges that grid into cuadro with MezclarCuadro(modo).
void MezclarCodigosPref(char* cuadro, const char* codigos, int modo);

// Merges into cuadro everything that conditions the sessions of a line: for
// the line alone, or for every line of its connection in line order, the
// line's grid and codes, its teacher's, group's and room's grids and codes
// (own indices, when valid), and the line's codes once more.
void MezclarPrefLinea(int linea, char* cuadro, int modo);

// The lines in use of every connection, by the connection's number (NCON),
// each list in line order, found in one walk over the lines: the lines
// whose conditions MezclarPrefLinea merges for a connected line. Only
// connection solo when it is a connection's number.
std::unordered_map<int, std::vector<int>> LineasPorConexion(int solo = SinValor);

// MezclarPrefLinea for a line whose connection's lines are known: lineas,
// as LineasPorConexion gives them (ignored for a line in no connection).
void MezclarPrefLinea(int linea, const std::vector<int>& lineas, char* cuadro, int modo);

// --- Counting codes against an occupancy -------------------------------------
// How far the counting codes of a teacher, group or room would be from being
// met if celda were taken as well; 0 = met. A cell is free when layers 0 and
// 1 of ocupacion both hold CeldaLibre. Count codes of a kind below nivel are
// skipped. The first shortfall found, in code order, is returned.
int ComprobarPrefRecurso(const int* ocupacion, const char* codigos, int celda, int nivel);

// The same tests for the codes of session sesion's line over the timetable of
// its effective group, else teacher, else room, where only members of the
// same line occupy a cell. Interval pairs are tested whenever celda's day is
// one of the pair's days. 0 without any timetable.
int ComprobarPrefLinea(int sesion, const char* codigos, int celda, int nivel);

// The timetable a session's conditions are tested on: the occupancy of its
// effective group, else teacher, else room; null when it has none.
const int* OcupacionSesion(const TSesion& s);

// A score of how far an entity's occupancy is from its counting codes (no
// candidate cell); never below 0.
int ContarIncumplimientosPref(const int* ocupacion, const char* codigos);

// --- Usable cells and summaries ------------------------------------------------
// Value of a grid character as usable cells: 1 for '.', 'p', 'o', 'a', 'd';
// a digit's value; 0 otherwise.
inline int ValorCeldaDisponible(char c) {
  switch (c) {
    case '.':
    case 'p':
    case 'o':
    case 'a':
    case 'd':
      return 1;
    default:
      return c >= '0' && c <= '9' ? c - '0' : 0;
  }
}

// The usable cells of a grid (in cells) after merging the codes in modo 0
// (codigos may be null), corrected for the days that count codes keep free.
int ContarCeldasDisponibles(const char* cuadro, const char* codigos);

// Per day and hour of a summary: cells usable ('.', 'a', 'd', 'o', 'p') and
// prohibited ('x', 'z') in the first and in the second half of the hour.
struct TResumenPref {
  int DisponiblesPrimera;
  int ProhibidasPrimera;
  int DisponiblesSegunda;
  int ProhibidasSegunda;
};

// Fills resumen (NumDias x NumHoras records, day-major) from the grids that
// match the wildcard patterns (case-sensitive): tipo 0 one grid per matching
// line, or per connection of a matching connected line; tipo 1, 2, 3 the own
// grid of every matching group, teacher or room. Shows the working text and
// the hourglass while it runs.
void ResumirPreferencias(const char* asig, const char* grupo, const char* prof, const char* aula, int tipo,
                         TResumenPref* resumen);

}  // namespace model
