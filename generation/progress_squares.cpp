/*
 * Paints a fixed box of three-pixel squares, one row per group given to FijarFilas and one column
 * per hour or half hour of the week. Each square takes the background colour of the first subject
 * found in that group's occupancy. Rejilla centres the grid and caps it at the box, and paintEvent
 * asks ColorCelda for every square that fits.
 */
#include "generation/progress_squares.h"

#include <QPainter>
#include <algorithm>

#include "model/tables.h"
#include "model/time_grid.h"

namespace generation {

namespace {

// A colour of the model (0x00BBGGRR).
QColor ColorModelo(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

TCuadritos::TCuadritos(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DGCuadritos"));
  setFixedSize(AnchoMax, AltoMax);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TCuadritos::FijarFilas(std::vector<int> grupos) {
  grupos_ = std::move(grupos);
  update();
}

int TCuadritos::Columnas() const {
  return model::NumDias * model::NumHoras * (model::MediasHoras ? 2 : 1);
}

QRect TCuadritos::Rejilla() const {
  const int ancho = std::min(Columnas() * Lado, AnchoMax);
  const int alto = std::min(Filas() * Lado, AltoMax);
  return {(AnchoMax - ancho) / 2, (AltoMax - alto) / 2, ancho, alto};
}

QColor TCuadritos::ColorCelda(int fila, int columna) const {
  using namespace model;
  const int g = fila >= 0 && fila < Filas() ? grupos_[fila] : -1;
  // Occupancy is kept per half hour, so in whole-hour mode column 3 reads half-hour cell 6, the
  // first half of that hour.
  const int celda = MediasHoras ? columna : 2 * columna;
  if (g < 0 || g >= MaxGrupos || !Grupos || !Grupos[g].Ocupacion || celda < 0 || celda >= CeldasPorCapa)
    return QColor(ColorRejilla);
  for (int marco = 0; marco < NumMarcos; ++marco) {
    const int s = Grupos[g].Ocupacion[marco * CeldasPorCapa + celda];
    if (s < 0 || s > UltimaSesion) continue;
    const int n = Sesiones[s].NombreAsig;
    if (n >= 0 && n < MaxNombresAsig) return ColorModelo(NombresAsig[n].COLORFONDO);
  }
  return QColor(ColorRejilla);
}

void TCuadritos::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = Rejilla();
  // The count rounds up so a square that only partly fits is still drawn and then cut by the clip;
  // a 140-pixel height gives 47 rows.
  const int filas = r.height() / Lado + (r.height() % Lado ? 1 : 0);
  const int columnas = r.width() / Lado + (r.width() % Lado ? 1 : 0);
  p.setClipRect(r);
  for (int f = 0; f < filas; ++f)
    for (int c = 0; c < columnas; ++c)
      p.fillRect(r.x() + c * Lado, r.y() + f * Lado, Lado, Lado, ColorCelda(f, c));
}

}  // namespace generation
