#pragma once
// The layout of the all-timetables printout (one row per teacher, group or
// room, the days and periods side by side), in report pixels: the printed
// columns of both time frames laid out as the all-entity grid lays them out
// (10 minutes of scale between days, long breaks closed by their whole
// hours), the horizontal pages (passes) a wide week is split into, and the
// rows each pass prints.

#include <string>
#include <vector>

#include "model/records.h"
#include "views/core/view_vocabulary.h"

namespace shell {
struct TConfigVista;
}

namespace printing {

// Printed columns: 7 days of 40 half-hour cells.
inline constexpr int MaxColumnasImpresas = model::CeldasPorCapa;
// The most horizontal pages a printout makes.
inline constexpr int MaxPaginasHorizontales = 200;

struct TDisposicionHorarios {
  int Paso = 2;              // cells per printed column: 2 whole-hour mode, 1 half-hour mode
  int Primera = 0;           // first printed cell of a day: 2 x (HoraDesde - 1)
  int Fin = 0;               // printed cells of a day are below 2 x HoraHasta
  int NumHorasImpresas = 0;  // HoraHasta - HoraDesde + 1
  float PixelesPorMinuto = 0;
  int AnchoCeldaImpresa = 0;  // AnchoCelda + 4, 100 when that is 0
  int AltoFila = 0;           // LineasCelda x AltoLinea + 4
  int AnchoColumnaNombres = 0;
  int AnchoBanda = 0;  // width of the detail band
  // Left edge (from the first column) and width of printed column c of
  // frame f, c = day x NumHorasImpresas x 2 + cell - Primera; -1 where no
  // column exists.
  int PosicionColumna[model::NumMarcos][MaxColumnasImpresas];
  int AnchoColumna[model::NumMarcos][MaxColumnasImpresas];

  int Columna(int dia, int celda) const { return dia * NumHorasImpresas * 2 + celda - Primera; }
  // Whether frame f has columns (frame 0 always; frame 1 with two frames in use).
  static bool Mostrado(int f);
  // Whether a column of the given left (band pixels) and width lies on the
  // page: right of the name column and inside the band.
  bool Cabe(int izquierda, int ancho) const { return izquierda >= AnchoColumnaNombres && izquierda + ancho <= AnchoBanda; }
};

// Lays the printout out for a configuration: clamps its hour range to
// 1..NumHoras (the record keeps the clamped values), computes the scale
// and the column positions of the shown frames.
// anchoBanda: the detail band's width; anchoNombres: the name column's.
void DisponerHorarios(shell::TConfigVista& config, int anchoBanda, int anchoNombres, TDisposicionHorarios& d);

// One horizontal pass: its origin and, per frame, the columns it prints,
// InicioPagina to FinPagina (none when InicioPagina lies past FinPagina).
// The two frames' columns of one index stand at different times, so each
// frame keeps its own first and last column.
struct TPasada {
  int OrigenX = 0;        // position of the leftmost column of the page
  int OrigenColumna = 0;  // that column
  int InicioPagina[model::NumMarcos] = {0, 0};
  int FinPagina[model::NumMarcos] = {-1, -1};
  bool Contiene(int f, int c) const { return c >= InicioPagina[f] && c <= FinPagina[f]; }
};

// The left edge in band pixels of column c of frame f on a page at origenX.
int IzquierdaColumna(const TDisposicionHorarios& d, int f, int c, int origenX);

// The passes of the printout, in order: each starts at the leftmost column
// of either frame that no pass has printed yet and prints, per frame, the
// columns from that frame's next one on that fit beside the names, so that
// every column of both frames prints on exactly one pass. Every pass
// prints at least one column: the data ends after the last pass that has
// columns, so no page holds only a header. At most MaxPaginasHorizontales.
std::vector<TPasada> PasadasHorizontales(const TDisposicionHorarios& d);

// One row of the solution view's list as the filter sees it.
struct TFilaHorarios {
  std::string Abreviatura;   // ABREV (code page 1252)
  std::string Departamento;  // DEPART, teachers only
};

// The rows (indices into filas, in order) that print on every pass: the
// selection's number range (on the row's 1-based number), else its list of
// abbreviations, else, for teachers (porDepartamento), its department.
std::vector<int> FilasImpresas(const TSeleccionImpresion& s, const std::vector<TFilaHorarios>& filas,
                               bool porDepartamento);

}  // namespace printing
