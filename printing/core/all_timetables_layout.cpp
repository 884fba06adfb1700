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

  // Page starts per frame: a column whose right edge passes the current
  // page's start + the width beside the name column begins a new page.
  const int disponible = anchoBanda - anchoNombres;
  int paginas = 0;
  for (int f = 0; f < NumMarcos; ++f) {
    if (!TDisposicionHorarios::Mostrado(f)) continue;
    int n = 1;
    int inicio = d.PosicionColumna[f][0];
    for (int col = 0; col < MaxColumnasImpresas && n < MaxPaginasHorizontales; ++col) {
      if (d.PosicionColumna[f][col] < 0) continue;
      if (d.PosicionColumna[f][col] + d.AnchoColumna[f][col] > inicio + disponible) {
        ++n;
        inicio = d.PosicionColumna[f][col];
      }
    }
    paginas = std::max(paginas, n);
  }
  d.NumPaginasHorizontales = paginas;
  d.ColumnasPorPagina = d.AnchoCeldaImpresa > 0 ? disponible / d.AnchoCeldaImpresa : 0;
}

bool OrigenPagina(const TDisposicionHorarios& d, const int inicio[NumMarcos], bool primera, int& origenX,
                  int& origenColumna) {
  origenX = -1;
  origenColumna = -1;
  for (int f = 0; f < NumMarcos; ++f) {
    if (!TDisposicionHorarios::Mostrado(f)) continue;
    const int c = primera ? 0 : inicio[f] + d.Paso;
    const int p = Posicion(d, f, c);
    // A frame without a next column leaves the page to the other one.
    if (p < 0) continue;
    if (origenX < 0 || p < origenX) {
      origenX = p;
      origenColumna = c;
    }
  }
  return origenX >= 0;
}

int IzquierdaColumna(const TDisposicionHorarios& d, int f, int c, int origenX) {
  return Posicion(d, f, c) + d.AnchoColumnaNombres - origenX;
}

std::vector<TPasada> PasadasHorizontales(const TDisposicionHorarios& d) {
  std::vector<TPasada> pasadas;
  int inicio[NumMarcos] = {0, 0};
  const int maximo = std::min(d.NumPaginasHorizontales + 1, MaxPaginasHorizontales);
  for (int n = 0; n < maximo; ++n) {
    TPasada p;
    if (!OrigenPagina(d, inicio, n == 0, p.OrigenX, p.OrigenColumna)) break;
    bool alguna = false;
    for (int f = 0; f < NumMarcos; ++f) {
      p.FinPagina[f] = inicio[f];
      if (!TDisposicionHorarios::Mostrado(f)) continue;
      // Columns left of the origin belong to earlier pages.
      for (int c = std::max(p.OrigenColumna, 0); c < MaxColumnasImpresas; ++c) {
        if (d.PosicionColumna[f][c] < 0) continue;
        if (d.Cabe(IzquierdaColumna(d, f, c, p.OrigenX), d.AnchoColumna[f][c] - 1)) {
          p.FinPagina[f] = c;
          alguna = true;
        }
      }
    }
    // A pass that places no column would print a header alone.
    if (!alguna) break;
    pasadas.push_back(p);
    for (int f = 0; f < NumMarcos; ++f) inicio[f] = p.FinPagina[f];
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
