#pragma once
// The grid of a printed individual timetable (one teacher, group or room
// per detail band), in report pixels: one column per day, one row per shown
// period whose height follows the period's length in minutes (a cell of
// LineasCelda lines stands for an hour, or half an hour in half-hour mode),
// periods shorter than a line grown to one line, long breaks closed by their
// whole hours; or, with "Ajustar celdas en altura", rows sized by the lines
// their cells hold. The slots are laid out as on screen
// (views::PosicionarFranjasDia), at the printout's own scale.

#include <functional>
#include <string_view>

#include "model/records.h"
#include "views/core/grid_geometry.h"

namespace shell {
struct TConfigVista;
}

namespace printing {

struct TRejillaImpresa {
  int Paso = 2;              // slots per printed row: 2 whole-hour mode, 1 half-hour mode
  int Primera = 0;           // first slot shown: 2 x (HoraDesde - 1)
  int Fin = 0;               // slots below 2 x HoraHasta are shown
  int NumHorasImpresas = 0;  // HoraHasta - HoraDesde + 1
  int AltoCelda = 0;         // AltoLinea x LineasCelda + 4: an hour (half an hour) of the grid
  int AnchoDia = 0;          // AnchoCelda + 4, 100 when that is 0
  float PixelesPorMinuto = 0;
  static constexpr int kHuecoMarcos = views::kHuecoMarcos;
  bool Marco1 = false;  // frame 1 laid out beside frame 0
  // Top and height of each half-hour slot per time frame (first 40 used);
  // -1 where not laid out.
  int TopeFranja[model::NumMarcos][model::CeldasPorCapa];
  int AltoFranja[model::NumMarcos][model::CeldasPorCapa];
  int Alto = 0;  // height of the grid below the day names, 20 pixels of margin included
  // Widths of the hour labels of frame 0 and frame 1, and of the hour
  // column (0 when it is hidden). With frame 1 laid out, Ancho0 takes
  // kHuecoMarcos more: the gap before frame 1's labels.
  int Ancho0 = 0, Ancho1 = 0, AnchoColumnaHoras = 0;

  bool MarcoEnRejilla(int f) const { return f == 0 || (f == 1 && Marco1); }
  // The top of slot k of frame f measured from the top of the first slot shown.
  int Desde(int f, int k) const { return TopeFranja[f][k] - TopeFranja[0][Primera]; }
};

// Lays the grid out for a configuration: clamps its hour range to
// 1..NumHoras (the record keeps the clamped values), computes the scale, the
// slot tops and heights of the frames laid out, the grid height and the
// hour column's width. anchoTexto measures a code page 1252 text in the
// hour column's font (FuenteColumna0).
void DisponerRejilla(shell::TConfigVista& config, const std::function<int(std::string_view)>& anchoTexto,
                     TRejillaImpresa& rejilla);

// Rows sized by content (one time frame only): for each shown row the
// largest number of lines a cell of the row needs on any day (the members
// of the ring at the cell that concern the entity, and the non-empty lines
// of its free text; at least 1, at most LineasCelda) gives it
// AltoLinea x lines + 4 pixels, the rows stacked from 0. Rewrites frame 0's
// tops and heights from slot 0 up to the last shown; returns the total.
int AjustarFilasPorContenido(const shell::TConfigVista& config, int tipo, const model::TRecurso* tabla, int entidad,
                             TRejillaImpresa& rejilla);

// The lines cell (dia, franja) of an entity needs: the members placed there
// whose effective entity is this one, of every ring its occupancy holds at
// the cell in any layer (a room's ten, a teacher's or group's two frames),
// each ring once, and its free text's non-empty lines.
int LineasNecesarias(int tipo, const model::TRecurso* tabla, int entidad, int dia, int franja);

}  // namespace printing
