#pragma once
// The time grid: days by half-hour slots, the half-hour mode, the two time
// frames with their period tables, the cuts of the day and the stretches
// between them; hour texts, session patterns, overlap of sessions of
// different frames and the text that shows a cell.
//
// A cell is dia x NumHoras x 2 + k, with dia 0-based and k the half-hour slot
// of the day (0 .. 2 x NumHoras - 1).

#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"

namespace model {

extern int NumDias;      // 1..7, default 5
extern int NumHoras;     // hours a day, 1..20, default 6
extern int MediasHoras;  // half-hour mode: a time unit takes 1 cell instead of 2
extern int DosMarcos;    // two time frames in use
inline constexpr int NumCortes = 6;
extern int Cortes[NumCortes];  // cut points in hours from the start of the day; 0 none
inline constexpr int MaxTramos = 10;
extern int Tramos[MaxTramos];  // stretch boundaries in cells; stretch j is [Tramos[j], Tramos[j+1])
extern int NumTramos;
extern int MaxHorasDia;  // class hours per teacher and day, default 5
extern int MinHorasDia;  // default 2
extern TFranjaMarco FranjasMarco[NumMarcos][FranjasPorMarco];
// SolapeFranjas[fa][fb][sa][sb] is 1 when slot sb of frame fb overlaps slot
// sa of frame fa (computed by data preparation; not symmetric).
extern uint8_t SolapeFranjas[NumMarcos][NumMarcos][FranjasPorMarco][FranjasPorMarco];

// The label of slot k of frame f as the timetables show it: the slot's text,
// or its start and end times "hh:mm-hh:mm" when the text is empty (cp1252).
std::string EtiquetaFranja(int marco, int k);

// The label of slot k of frame marco in its period table (cp1252): the
// slot's label ("1", "1½"), or, when the table has none, the hour's number
// with "½" for a second half. The clipboard copy labels its rows with it.
std::string EtiquetaTablaFranjas(int marco, int k);

// The defaults set when the tables are allocated: 5 days, 6 hours, no cuts,
// daily limits 5 and 2 (and the stretches that follow from them).
void FijarRejillaPorDefecto();

// Rebuilds Tramos and NumTramos from Cortes and NumHoras: boundary 0, then
// twice each cut set, and 2 x NumHoras closing the last stretch. Without
// any cut Tramos[1] stays -1 (one empty stretch).
void CalcularTramos();

// Cells of a day, the day and slot of a cell, the cell of a day and slot.
inline int CeldasDia() { return 2 * NumHoras; }
inline int DiaDeCelda(int celda) { return celda / (2 * NumHoras); }
inline int FranjaDeCelda(int celda) { return celda % (2 * NumHoras); }
inline int CeldaDeDiaFranja(int dia, int franja) { return dia * NumHoras * 2 + franja; }

// Value of an hour text in half-hour units: '3' 6, '3½' 7, '½' 1, '' 0.
int ConvertirHora(const char* texto);

// Entry n (0-based) of a session pattern: 2 x d for a digit d, 2 x d + 1
// for a digit followed by '½', the characters '(', ')' and '.' themselves,
// 0 past the end.
char ExtraerSesionPatron(const char* patron, int n);

// Whether two session members take the same time: the same cell in one
// frame; for members of different frames (with DosMarcos) the same day and
// overlapping slots by SolapeFranjas. An unplaced member of another frame
// overlaps nothing.
inline int SolapanSesiones(const TSesion& a, const TSesion& b) {
  if (!DosMarcos || a.Marco == b.Marco) return a.Celda == b.Celda ? 1 : 0;
  if (a.Celda < 0 || b.Celda < 0 || a.Marco >= NumMarcos || b.Marco >= NumMarcos) return 0;
  if (DiaDeCelda(a.Celda) != DiaDeCelda(b.Celda)) return 0;
  int fa = FranjaDeCelda(a.Celda), fb = FranjaDeCelda(b.Celda);
  if (fa >= FranjasPorMarco || fb >= FranjasPorMarco) return 0;
  return SolapeFranjas[a.Marco][b.Marco][fa][fb] ? 1 : 0;
}
// The same for session indices; an index outside the table overlaps nothing.
int SolapanSesiones(int a, int b);

// Whether cell celda, taken in the frame of session sesion, and the cell of
// session otra fall at the same time of day (days are not compared).
int SolapaHoraDia(int sesion, int otra, int celda);

// Whether slot franjaA of frame marcoA and slot franjaB of frame marcoB
// overlap: SolapeFranjas with two frames in use and different frames, else
// equal slots.
inline int SolapanFranjas(int marcoA, int franjaA, int marcoB, int franjaB) {
  if (!DosMarcos || marcoA == marcoB) return franjaA == franjaB ? 1 : 0;
  if (static_cast<unsigned>(marcoA) >= NumMarcos || static_cast<unsigned>(marcoB) >= NumMarcos ||
      static_cast<unsigned>(franjaA) >= FranjasPorMarco || static_cast<unsigned>(franjaB) >= FranjasPorMarco)
    return 0;
  return SolapeFranjas[marcoA][marcoB][franjaA][franjaB] ? 1 : 0;
}

// Whether a line's NHORAS, SESI or SESICON holds '½': its data need half
// hours.
bool LineaUsaMediasHoras(const TLineaAsig& linea);

// Whether every session record of a line is one time unit of the mode in
// force long (two cells in whole hours, one in half hours), as the sessions
// built in that mode are. Not so only in a timetable whose mode was switched
// without rebuilding its records (FijarMediasHoras rebuilds them), such as a
// document whose header and records disagree. Records of versions before
// "E", one record for a session of several units, count as in their unit.
bool SesionesEnUnidad();

// What prevents switching half-hour mode off: 1 a line's NHORAS, SESI or
// SESICON holds '½'; with a solution, 2 a placed session starts on an odd
// slot or lasts half an hour, unless its ring fills whole hours
// (JuntarMediasHoras joins it), and *sesion (when given) is that session,
// one on the second half of an hour when there is one;
// 3 a free text that keeps its place (see TextoLibreSinSitio) lies on an
// odd slot; 0 none. Changes nothing.
int ComprobarMediasHoras(int* sesion = nullptr);

// The n records of one ring, as the session table lists them (column by
// column of its grid, each column's rows in order), joined into whole-hour
// records: each pair of consecutive columns of one-cell records becomes one
// column whose records take two cells, with half their ordinal, parts and
// block offset. A ring fills whole hours when that pairs every record: an
// even number of columns of equal height, and in each row of a pair either
// two empty places or one line on the two halves of one hour (the first on
// a whole hour), both placed or both not; with mismasPersonas, placed
// halves also hold the same chosen and reassigned teacher, group and room
// (a whole-hour record holds one of each for its hour: joined, halves of
// other rooms would lose one of them). False, and juntos left as it was,
// when it does not. The links of juntos are left to the caller.
bool JuntarMediasHoras(const TSesion* anillo, int n, std::vector<TSesion>& juntos, bool mismasPersonas);

// A cell for the user: "Dia: 1, Hora: 1.5", or "Sin colocar" (translated)
// for cell -1.
std::string TextoCelda(int celda);
// The same with the translated words for day and hour ("Día: 1, Hora: 1.5").
std::string TextoCeldaTraducido(int celda);

}  // namespace model
