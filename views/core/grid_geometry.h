#pragma once
// The geometry of a timetable grid: every half-hour slot of the day gets a
// pixel position and length from its start and duration in its time frame's
// period table, so that periods of different lengths, breaks and the two
// time frames are drawn to scale; the grid's rows and columns are sized to
// those positions. Also the mapping of grid rows and columns to days and
// half hours, and the hit test that finds the day, half hour, frame and
// session under a point.
//
// Single-entity grids (one teacher, group or room): column 0 the period
// labels, columns 1..NumDias the days, row 0 the day names, then one row per
// shown period; positions are vertical, indexed by the half hour of the day.
// All-entity grids: column 0 the entity names, then the periods of day 1,
// day 2...; row 0 the headers, then one row per entity of OrdenRecursos;
// positions are horizontal, indexed by day x HorasVisibles x 2 + (k - base).

#include <functional>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "views/core/view_state.h"

namespace shell {
struct TConfigVista;
}

namespace views {

// Shared geometry, one set for the program: the grid laid out or painted
// last owns it. -1 = not computed.
extern int PosFranjas[model::NumMarcos][model::CeldasPorCapa];
extern int LongFranjas[model::NumMarcos][model::CeldasPorCapa];
extern float PixelesMinutoY;
extern float PixelesMinutoX;
// Position of the first visible slot (top row or left column after
// scrolling); set by the painting and the pointer marker.
extern int OrigenFranjas;
// Width of frame 0's part of the label column plus 2, and the gap when
// frame 1 is laid out: where frame 1's labels start.
extern int AnchoEtiqueta;
// Pixels between frame 0's and frame 1's period labels of a row, on the
// screen and on paper, so that the two never run together
// ("08:00-09:0008:30-09:30").
constexpr int kHuecoMarcos = 6;

// A table of slot positions or lengths, per frame and position index.
using TTablaFranjas = int (*)[model::CeldasPorCapa];

// The slots of a day laid out down a single-entity grid (or a printed
// timetable) at escala pixels a minute, for the frames laid out
// (MarcoDispuesto): slot k of a frame starts at its start minute x escala
// and is its duration x escala long, but at least minimo pixels: a shorter
// slot grows and pushes every later slot down by the difference. Then each
// gap between consecutive slots of a whole hour or more (escala x 60
// pixels, the smallest gap over the frames deciding) closes by its whole
// hours. paso: 2 in whole-hour mode, 1 in half-hour mode. Writes entries
// 0..FranjasPorMarco - 1 of both frames; -1 where nothing is laid out.
void PosicionarFranjasDia(float escala, int minimo, int paso, TTablaFranjas pos, TTablaFranjas lon);

// The slots of every day laid out across an all-entity grid (or the
// all-timetables printout) at escala pixels a minute, for the frames laid
// out: entry horasVisibles x d x 2 + (k - base) for the shown slots k =
// base, base + paso, ... below 2 x horaHasta of day d. Positions are
// measured from the start of slot base of frame 0; each day after the first
// starts 10 minutes of scale after the right edge of the day before; then
// gaps of a whole hour or more close by their whole hours, as in
// PosicionarFranjasDia. Entries not laid out are -1.
void PosicionarColumnasTodas(float escala, int paso, int base, int horaHasta, int horasVisibles, TTablaFranjas pos,
                             TTablaFranjas lon);

// The height of a text line in pixels of a font of puntos points at dpi
// dots per inch, as the font's height in pixels (rounded) scaled once more
// by dpi / 72: a 10-point font at 96 dpi gives 17.
int CalcularAltoTexto(int puntos, int dpi);

// W: the width of a cell of the configuration (AnchoCelda + 20; 100 when
// that is 0).
int AnchoCeldaVista(const shell::TConfigVista& config);
// The first shown half hour (2 x (HoraDesde - 1)).
int FranjaBase(const shell::TConfigVista& config);

// What the layout gives the grid.
struct TMedidasRejilla {
  std::vector<int> anchos;  // column widths
  std::vector<int> altos;   // row heights
};

// Lays out a grid for the view's TipoVista and its configuration: clamps
// HoraHasta to NumHoras, sets HorasVisibles, NumColumnas, NumFilas and
// AltoTexto (from altoTexto, the text height of the grid font), computes
// PosFranjas, LongFranjas, PixelesMinutoY/X and AnchoEtiqueta, and returns
// the column widths and row heights. anchoTexto measures a cp1252 text in
// the grid font (single grids: the label column).
TMedidasRejilla DimensionarRejilla(TEstadoVista& vista, shell::TConfigVista& config, int altoTexto,
                                   const std::function<int(std::string_view)>& anchoTexto);

// Grid cells to time.
// Single grids: the half hour of row r >= 1.
int FranjaDeFila(const shell::TConfigVista& config, int fila);
// The row of half hour k (single grids); 0 when k is before the first row.
int FilaDeFranja(const shell::TConfigVista& config, int k);
// All-entity grids: the day and half hour of column c >= 1.
void DiaFranjaDeColumna(const TEstadoVista& vista, const shell::TConfigVista& config, int columna, int& dia,
                        int& franja);
// All-entity grids: the column of day d, half hour k.
int ColumnaDeDiaFranja(const TEstadoVista& vista, const shell::TConfigVista& config, int dia, int franja);
// All-entity grids: the position index of day d, half hour k.
int IndicePosicion(const TEstadoVista& vista, const shell::TConfigVista& config, int dia, int franja);

// The session at a cell of an entity in a frame: teachers in the frame's
// layer, groups in their own frame's layer, rooms in the first of their ten
// layers whose session belongs to the frame. -1 when none. Also gives the
// free text of the entity at the cell (-1 none).
int OcupanteCelda(const model::TRecurso* tabla, int entidad, int marco, int dia, int franja);

// Where a point lies in the grid, as the grid widget sees it.
struct TPuntoRejilla {
  int columna = -1, fila = -1;  // grid cell under the point; -1 none
  bool completa = false;        // that cell lies wholly inside the visible area
  int x = 0, y = 0;             // the point, in the grid's own coordinates
  int altoFila0 = 0;            // height of row 0
  int anchoColumna0 = 0;        // width of column 0
  // All-entity grids: the data columns shown, first and last (partly
  // shown ones included).
  int primeraColumna = 1, ultimaColumna = 0;
};

// The hit test. marco >= 0 looks in that frame only; -1 in every frame.
// Writes the view cursor of config (FilaCursor = entity, DiaCursor,
// FranjaCursor, SesionCursor, MarcoVista) and, on all-entity grids,
// vista.EntidadActual. 1 when a cell was found.
int LocalizarCelda(TEstadoVista& vista, shell::TConfigVista& config, const TPuntoRejilla& punto, int marco);

// The timetable cell of the grid's current cell (columna, fila) on a
// timetable tab; franjaMostrada is the half hour of the last press (single
// grids). 1 when it is a cell of an entity in use within the shown hours.
int CeldaActual(const TEstadoVista& vista, const shell::TConfigVista& config, int columna, int fila,
                int franjaMostrada, int& dia, int& franja, int& entidad);

}  // namespace views
