// The timetable grids of a solution view: their layout, the hit test, the
// current cell, and the painting of the operations that the Qt-free
// painting lists.
#include <QFontMetrics>
#include <QPainter>
#include <QTabWidget>
#include <algorithm>

#include "platform/qt_text.h"
#include "shell/view_fonts.h"
#include "views/core/grid_geometry.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"
#include "views/trace_renderer.h"

namespace views {

// The grid whose geometry was computed last. Resetting it to null makes the next Adoptar
// recompute.
const void* GeometriaDe = nullptr;

namespace {

using shell::FuenteQt;

// Pixel width of a Windows-1252 string in the given font. The metrics are captured by value, so
// the function outlives the font argument.
std::function<int(std::string_view)> Medidor(const QFont& fuente) {
  return [fm = QFontMetrics(fuente)](std::string_view texto) {
    return fm.horizontalAdvance(platform::fromCp1252(texto));
  };
}

// The position index of the first slot shown by a grid.
void FijarOrigen(const TEstadoVista& v, const shell::TConfigVista& c, const TRejillaHorario* r) {
  const int s = PasoFranjas();
  // Single-entity grids count from the top row, offset by FranjaBase. All-entity grids count from
  // the left column. Both are scaled by PasoFranjas. Example: step 2 and top row 3 give FranjaBase
  // + 4.
  const int i = VistaIndividual(v.TipoVista) ? FranjaBase(c) + (r->TopRow() - 1) * s : (r->LeftCol() - 1) * s;
  // An index out of range gives origin 0, and a negative position is clamped to 0.
  OrigenFranjas = i >= 0 && i < model::CeldasPorCapa ? std::max(PosFranjas[0][i], 0) : 0;
}

}  // namespace

void TMarcoSoluc::DimensionarRejilla(TRejillaHorario* rejilla, shell::TConfigVista& config) {
  if (!rejilla) return;
  const QFont fuente = FuenteQt(config.Fuentes[shell::FuenteOtrosTextos]);
  rejilla->setFont(fuente);
  // A font given in pixels reports no point size, so 10 points is assumed.
  const int puntos = fuente.pointSize() > 0 ? fuente.pointSize() : 10;
  const int alto = CalcularAltoTexto(puntos, rejilla->logicalDpiY());
  // All-entity views snapshot the resource order that the measures use.
  if (VistaTodas(TipoVista)) {
    NumOrdenRecursos = static_cast<int>(orden_.size());
    std::copy(orden_.begin(), orden_.end(), OrdenRecursos);
  }
  // The measures are applied to the grid, and the grid is recorded as the one measured.
  const TMedidasRejilla m = views::DimensionarRejilla(*this, config, alto, Medidor(fuente));
  rejilla->FijarMedidas(m.anchos, m.altos);
  GeometriaDe = rejilla;
}

void TMarcoSoluc::Adoptar() {
  if (!RejillaActual || !ConfigActual) return;
  // A changed resource order forces a new computation even for the same grid.
  if (VistaTodas(TipoVista) &&
      (NumOrdenRecursos != static_cast<int>(orden_.size()) || !std::equal(orden_.begin(), orden_.end(), OrdenRecursos))) {
    NumOrdenRecursos = static_cast<int>(orden_.size());
    std::copy(orden_.begin(), orden_.end(), OrdenRecursos);
    GeometriaDe = nullptr;
  }
  if (GeometriaDe == RejillaActual) return;
  // The computation runs on a copy, so this view's own state is untouched.
  TEstadoVista copia = *this;
  views::DimensionarRejilla(copia, *ConfigActual, AltoTexto, Medidor(RejillaActual->font()));
  GeometriaDe = RejillaActual;
}

int TMarcoSoluc::LocalizarCelda(TRejillaHorario* rejilla, shell::TConfigVista& config, int x, int y, int marco) {
  return LocalizarCeldaCopia(rejilla, *this, config, x, y, marco);
}

int TMarcoSoluc::LocalizarCeldaCopia(TRejillaHorario* rejilla, TEstadoVista& v, shell::TConfigVista& config, int x,
                                     int y, int marco) const {
  // A missing grid, or a point outside any cell, gives 0.
  if (!rejilla) return 0;
  TPuntoRejilla p;
  if (!rejilla->CeldaEnPunto(x, y, p.columna, p.fila)) return 0;
  p.completa = rejilla->CeldaCompleta(p.columna, p.fila);
  p.x = x;
  p.y = y;
  p.altoFila0 = rejilla->Altos()[0];
  p.anchoColumna0 = rejilla->Anchos()[0];
  p.primeraColumna = rejilla->LeftCol();
  p.ultimaColumna = rejilla->UltimaColumnaVisible();
  // OrigenFranjas must be set before the hit test, which reads it.
  FijarOrigen(v, config, rejilla);
  return views::LocalizarCelda(v, config, p, marco);
}

int TMarcoSoluc::CeldaActual(int& dia, int& franja, int& entidad) {
  // A tab that is not a timetable grid has no current cell.
  if (!TipoDeTab(PageControl->currentWidget()) || !RejillaActual || !ConfigActual) return 0;
  return views::CeldaActual(*this, *ConfigActual, RejillaActual->Col(), RejillaActual->Row(), FranjaMostrada, dia,
                            franja, entidad);
}

TVisibleRejilla TMarcoSoluc::Visible(TRejillaHorario* r) const {
  TVisibleRejilla v;
  v.filaSuperior = r->TopRow();
  v.columnaIzquierda = r->LeftCol();
  v.ultimaFila = r->UltimaFilaVisible();
  v.ultimaColumna = r->UltimaColumnaVisible();
  v.altoVisible = r->AltoVisible();
  v.anchoVisible = r->AnchoVisible();
  v.altoFila0 = r->Altos()[0];
  v.anchoColumna0 = r->Anchos()[0];
  v.altoLineaTexto = AltoTexto;
  return v;
}

void TMarcoSoluc::DrawGridDrawCell(TRejillaHorario* rejilla, QPainter& p, int columna, int fila, const QRect& r) {
  if (rejilla != RejillaActual || !ConfigActual) return;
  // The geometry is checked when header cell (0,0) is painted.
  if (columna == 0 && fila == 0) Adoptar();
  TListaTrazos trazos;
  PintarCelda(*this, *ConfigActual, Visible(rejilla), columna, fila,
              TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, trazos);
  RenderizarTrazos(p, trazos);
}

void TMarcoSoluc::RenderizarTrazos(QPainter& p, const TListaTrazos& trazos) {
  const QPalette& paleta = RejillaActual ? RejillaActual->palette() : palette();
  views::RenderizarTrazos(p, trazos, paleta, [this](int slot) {
    // The slot is clamped to the configured fonts, so a stray slot never indexes past Fuentes.
    return FuenteQt(ConfigActual->Fuentes[std::clamp(slot, 0, shell::NumFuentesVista - 1)]);
  });
}

}  // namespace views
