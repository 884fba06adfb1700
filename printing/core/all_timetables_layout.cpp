#include "printing/core/all_timetables_layout.h"

#include <algorithm>

#include "model/time_grid.h"
#include "printing/core/print_selection.h"
#include "shell/core/settings_file.h"
#include "views/core/grid_geometry.h"
#include "views/core/view_state.h"

namespace printing {

using model::NumMarcos;

namespace {

int Posicion(const TDisposicionHorarios& d, int f, int c) {
  if (c < 0 || c >= MaxColumnasImpresas) return -1;
  return d.PosicionColumna[f][c];
}

}  // namespace

bool TDisposicionHorarios::Mostrado(int f) { return views::MarcoDispuesto(f); }

void DisponerHorarios(shell::TConfigVista& c, int anchoBanda, int anchoNombres, TDisposicionHorarios& d) {
  if (c.HoraHasta > model::NumHoras) c.HoraHasta = model::NumHoras;
  if (c.HoraHasta < 1) c.HoraHasta = 1;
  if (c.HoraDesde < 1) c.HoraDesde = 1;
  if (c.HoraDesde > c.HoraHasta) c.HoraDesde = c.HoraHasta;
  d.Paso = model::MediasHoras ? 1 : 2;
  d.Primera = (c.HoraDesde - 1) * 2;
  d.Fin = 2 * c.HoraHasta;
  d.NumHorasImpresas = c.HoraHasta - c.HoraDesde + 1;
  d.AltoFila = c.LineasCelda * c.AltoLinea + 4;
  d.AnchoCeldaImpresa = c.AnchoCelda + 4 == 0 ? 100 : c.AnchoCelda + 4;
  d.PixelesPorMinuto = static_cast<float>(model::MediasHoras + 1) * static_cast<float>(d.AnchoCeldaImpresa) / 60.0F;
  d.AnchoColumnaNombres = anchoNombres;
  d.AnchoBanda = anchoBanda;
  views::PosicionarColumnasTodas(d.PixelesPorMinuto, d.Paso, d.Primera, c.HoraHasta, d.NumHorasImpresas,
                                 d.PosicionColumna, d.AnchoColumna);
  // A printed column ends where the day's next one starts: in half-hour
  // mode a whole hour's slot lasts the hour, and its column would lie over
  // the one of its second half. Tiled, a session of an hour still spans
  // both (its cells merge), an empty cell is framed once, and a pass fills
  // the width instead of ending where a column an hour wide no longer fits.
  for (int f = 0; f < NumMarcos; ++f)
    for (int dia = 0; dia < model::NumDias; ++dia)
      for (int k = d.Primera; k + d.Paso < d.Fin; k += d.Paso) {
        const int col = d.Columna(dia, k);
        const int p = Posicion(d, f, col), q = Posicion(d, f, d.Columna(dia, k + d.Paso));
        if (p >= 0 && q > p) d.AnchoColumna[f][col] = std::min(d.AnchoColumna[f][col], q - p);
      }
}

int IzquierdaColumna(const TDisposicionHorarios& d, int f, int c, int origenX) {
  return Posicion(d, f, c) + d.AnchoColumnaNombres - origenX;
}

std::vector<TPasada> PasadasHorizontales(const TDisposicionHorarios& d) {
  std::vector<TPasada> pasadas;
  // The next column of each frame that no pass has printed yet.
  int siguiente[NumMarcos] = {0, 0};
  for (int f = 0; f < NumMarcos; ++f)
    while (siguiente[f] < MaxColumnasImpresas && Posicion(d, f, siguiente[f]) < 0) ++siguiente[f];
  while (static_cast<int>(pasadas.size()) < MaxPaginasHorizontales) {
    TPasada p;
    p.OrigenX = -1;
    for (int f = 0; f < NumMarcos; ++f) {
      const int x = Posicion(d, f, siguiente[f]);
      if (!TDisposicionHorarios::Mostrado(f) || x < 0) continue;
      if (p.OrigenX < 0 || x < p.OrigenX) {
        p.OrigenX = x;
        p.OrigenColumna = siguiente[f];
      }
    }
    if (p.OrigenX < 0) break;  // every column printed
    bool alguna = false;
    for (int f = 0; f < NumMarcos; ++f) {
      p.InicioPagina[f] = siguiente[f];
      p.FinPagina[f] = siguiente[f] - 1;
      if (!TDisposicionHorarios::Mostrado(f)) continue;
      for (int c = siguiente[f]; c < MaxColumnasImpresas; ++c) {
        if (Posicion(d, f, c) < 0) continue;
        if (!d.Cabe(IzquierdaColumna(d, f, c, p.OrigenX), d.AnchoColumna[f][c] - 1)) break;
        p.FinPagina[f] = c;
        alguna = true;
      }
      if (p.FinPagina[f] >= p.InicioPagina[f]) {
        siguiente[f] = p.FinPagina[f] + 1;
        while (siguiente[f] < MaxColumnasImpresas && Posicion(d, f, siguiente[f]) < 0) ++siguiente[f];
      }
    }
    // A pass that places no column (a band too narrow for any) would print
    // a header alone, and every later one too.
    if (!alguna) break;
    pasadas.push_back(p);
  }
  return pasadas;
}

std::vector<int> FilasImpresas(const TSeleccionImpresion& s, const std::vector<TFilaHorarios>& filas,
                               bool porDepartamento) {
  TSeleccionImpresion sel = s;
  sel.SoloActual = 0;  // the all-timetables printout has no "current one"
  std::vector<int> r;
  for (int i = 0; i < static_cast<int>(filas.size()); ++i)
    if (PasaSeleccion(sel, filas[i].Abreviatura, i + 1, filas[i].Departamento, porDepartamento)) r.push_back(i);
  return r;
}

}  // namespace printing
